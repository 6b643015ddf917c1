/* The C boundary of libq_bridge: the eleven exported entry points and the
 * forms of the UI runtime's messaging that they use. The app binds these by
 * name after opening the library by file name; the library exports nothing
 * else. Call arguments and replies are encoded by the wire codec; the content
 * hash (q_bridge_content_hash.h, generated) tells whether both halves were
 * built from the same interface description.
 *
 * Ownership in one line each:
 *  - a buffer from bridge_buffer_new/bridge_buffer_resize is the caller's
 *    until it is handed to bridge_call_async, bridge_call_sync or
 *    bridge_deliver_callback_output, which always take it over;
 *  - an asynchronous reply posted and taken (the post function returned true)
 *    belongs to the runtime, which runs the message's finaliser once it drops
 *    the bytes;
 *  - a q_bridge_sync_reply belongs to the caller until it is handed back to
 *    bridge_free_sync_reply.
 */
#ifndef Q_BRIDGE_H
#define Q_BRIDGE_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The first byte of every reply. */
enum {
  Q_BRIDGE_REPLY_SUCCESS = 0,       /* then the result value, if any */
  Q_BRIDGE_REPLY_FAILURE = 1,       /* then the encoded ApiError */
  Q_BRIDGE_REPLY_END_OF_STREAM = 2, /* reserved; never sent */
  Q_BRIDGE_REPLY_DEFECT = 3         /* then the defect message as a String */
};

/* A port of the UI runtime: where the reply of one asynchronous call goes. */
typedef int64_t q_bridge_port;

/* A native finaliser: runs once with the peer it was registered with. */
typedef void (*q_bridge_finalizer)(void* peer);

/* The message object of a reply: a byte list that the runtime takes over
 * without a copy. The object itself is only valid during the post call; the
 * runtime keeps data, length, peer and finaliser, and runs finalizer(peer)
 * when it drops the bytes, which frees them. */
enum { Q_BRIDGE_MESSAGE_EXTERNAL_TYPED_DATA = 8 };
enum { Q_BRIDGE_ELEMENT_UNSIGNED_BYTE = 2 };
typedef struct q_bridge_message {
  int32_t kind;         /* Q_BRIDGE_MESSAGE_EXTERNAL_TYPED_DATA */
  int32_t element_type; /* Q_BRIDGE_ELEMENT_UNSIGNED_BYTE */
  intptr_t length;      /* bytes at data */
  uint8_t* data;
  void* peer;
  q_bridge_finalizer finalizer;
} q_bridge_message;

/* The runtime's post function: true when it took the message. */
typedef bool (*q_bridge_post_fn)(q_bridge_port port, q_bridge_message* message);

/* The runtime's table of native functions, versioned by its major number.
 * The library accepts major version 2 only and looks its entries up by name;
 * the table ends with an entry whose name is NULL. */
#define Q_BRIDGE_HOST_API_MAJOR 2
#define Q_BRIDGE_HOST_POST_OBJECT "post_object"
#define Q_BRIDGE_HOST_POST_INTEGER "post_integer"
#define Q_BRIDGE_HOST_NEW_NATIVE_PORT "new_native_port"
#define Q_BRIDGE_HOST_CLOSE_NATIVE_PORT "close_native_port"
#define Q_BRIDGE_HOST_IS_ERROR "is_error"
#define Q_BRIDGE_HOST_GET_ERROR "get_error"
typedef struct q_bridge_host_function {
  const char* name;
  void (*function)(void);
} q_bridge_host_function;
typedef struct q_bridge_host_api {
  int32_t major;
  int32_t minor;
  const q_bridge_host_function* functions;
} q_bridge_host_api;

/* The reply of the synchronous call: `length` bytes at `data`. */
typedef struct q_bridge_sync_reply {
  uint8_t* data;
  int32_t length;
} q_bridge_sync_reply;

/* The number that identifies the interface description the library was
 * built from. */
int32_t bridge_content_hash(void);

/* Keeps the runtime's post function, replacing any kept before. */
void bridge_store_post_object(q_bridge_post_fn post);

/* Reads the runtime's function table: 0, or -1 with nothing kept when the
 * table is missing or not of major version 2. */
intptr_t bridge_init_host_api(void* host_api);

/* Counts one more runtime and returns the function to run, as a native
 * finaliser, when that runtime shuts down. Once every counted runtime has
 * shut down, replies are freed instead of posted, without a warning. */
q_bridge_finalizer bridge_shutdown_callback(void);

/* Buffers for call messages, zero-filled. Lengths are 0 to 2147483647; a
 * negative length, or memory that cannot be had, gives NULL (and leaves the
 * old buffer of a resize as it was). A length of 0 is the NULL buffer. The
 * library wipes a buffer whole before it frees it or moves its bytes. */
uint8_t* bridge_buffer_new(int32_t length);
uint8_t* bridge_buffer_resize(uint8_t* buffer, int32_t old_length, int32_t new_length);
void bridge_buffer_free(uint8_t* buffer, int32_t length);

/* Starts operation `id` with the arguments in the first `used` bytes of the
 * buffer; exactly one reply reaches `port`, later, or before this returns
 * when the id is not an asynchronous operation or the message is malformed. */
void bridge_call_async(int32_t id, q_bridge_port port, uint8_t* buffer, int32_t capacity,
                       int32_t used);

/* Runs the synchronous operation (core_version, id 24) on the calling thread. */
q_bridge_sync_reply bridge_call_sync(int32_t id, uint8_t* buffer, int32_t capacity, int32_t used);
void bridge_free_sync_reply(q_bridge_sync_reply reply);

/* Hands a UI-side call-back's result to the call that waits for it; no call
 * of this system waits, so the buffer is freed. */
void bridge_deliver_callback_output(int32_t callback, uint8_t* buffer, int32_t capacity,
                                    int32_t used);

#ifdef __cplusplus
}
#endif

#endif /* Q_BRIDGE_H */
