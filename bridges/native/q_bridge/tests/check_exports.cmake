# The library exports exactly the eleven entry points the app binds by name.
#   cmake -DLIBRARY=libq_bridge.so -DNM=nm -P check_exports.cmake
set(expected
  bridge_buffer_free bridge_buffer_new bridge_buffer_resize bridge_call_async
  bridge_call_sync bridge_content_hash bridge_deliver_callback_output
  bridge_free_sync_reply bridge_init_host_api bridge_shutdown_callback
  bridge_store_post_object)
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(exported)
foreach(line ${lines})
  string(REGEX REPLACE "^.* " "" symbol "${line}")
  list(APPEND exported ${symbol})
endforeach()
list(SORT exported)
if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "exports differ\n  expected: ${expected}\n  found:    ${exported}")
endif()
message(STATUS "exactly the eleven entry points are exported")
