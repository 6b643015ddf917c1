/*
 * Answers requests in the form of two chat services, OpenAI chat completions and Anthropic
 * messages, so that a client can be tested without either. A reply function parses the body,
 * refuses a malformed one with 400, and then follows the script: an error body for a status
 * outside 200 to 299, otherwise the scripted answer or an echo of the last user message. The
 * answer goes out as server-sent events if the body asks for a stream, else as one JSON body. The
 * helpers that read model and messages index them unchecked, so the refusal check must run first.
 */
#include "support/fake_provider/fake_chat_api.h"

#include <nlohmann/json.hpp>

#include <array>
#include <set>

namespace quillet::testing {
namespace {

using nlohmann::json;

// The ids and the creation time are constants, so the same request and script give the same reply
// body on each run.
constexpr std::string_view kCompletionId = "chatcmpl-fake0001";
constexpr std::string_view kMessageId = "msg_01FakeProviderAnswer";
constexpr std::int64_t kCreated = 1767225600;

// Counted as words, which is near enough for a fake.
std::uint32_t words_in(std::string_view text) {
  std::uint32_t count = 0;
  bool inside = false;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\r';
    // A word is counted at its first byte, where blank turns to not blank, so repeated blanks add
    // nothing: " a  b" gives 2.
    if (!blank && !inside) ++count;
    inside = !blank;
  }
  return count;
}

// A member's text, or "" when it is missing or no string.
std::string text_at(const json& object, std::string_view key) {
  if (!object.is_object()) return "";
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

// A message's content as text: a string, or the "text" of its parts.
std::string content_text(const json& content) {
  if (content.is_string()) return content.get<std::string>();
  // Parts without a "text" string, such as images, add nothing. The others are joined with no
  // separator, so "Hello" and "Anna" become "HelloAnna" and count as one word.
  std::string joined;
  if (content.is_array())
    for (const json& part : content)
      joined += text_at(part, "text");
  return joined;
}

std::string last_user_content(const json& body) {
  std::string found;
  // Each user message replaces the one before, so the last one stays; with none at all the result
  // is "". Indexing a const json requires the key to exist, which the refusal checks have made
  // sure of for messages and content.
  for (const json& message : body["messages"])
    if (text_at(message, "role") == "user") found = content_text(message["content"]);
  return found;
}

std::uint32_t prompt_words(const json& body) {
  std::uint32_t count = 0;
  for (const json& message : body["messages"]) count += words_in(content_text(message["content"]));
  // The Anthropic form keeps the system prompt beside the messages, as a string or a list of
  // parts, so it is added here. In the OpenAI form it is itself a message, which the loop has
  // counted.
  if (body.contains("system")) count += words_in(content_text(body["system"]));
  return count;
}

FakeReply json_reply(int status, const json& body) { return FakeReply::json(status, body.dump()); }

FakeReply event_stream(std::string events) {
  // A stream goes out with 200 whatever success status the script names; a scripted 201 shows only
  // on a single JSON body.
  return {.status = 200,
          .headers = {{"Content-Type", "text/event-stream"}, {"Cache-Control", "no-cache"}},
          .body = std::move(events),
          .close_delimited = true};
}

// The answer in pieces, as a stream delivers it.
std::vector<std::string> pieces_of(std::string_view text) {
  std::vector<std::string> pieces;
  // Steps of 8 bytes: an answer of 20 gives pieces of 8, 8 and 4, and an empty one gives none.
  for (std::size_t at = 0; at < text.size(); at += 8) pieces.emplace_back(text.substr(at, 8));
  return pieces;
}

// ---- OpenAI-compatible chat completions ----

json openai_error(std::string_view message, std::string_view type, const json& code) {
  // The code is passed as json because some errors carry null there and others a string.
  return {{"error", {{"message", message}, {"type", type}, {"param", nullptr}, {"code", code}}}};
}

json chat_completions_error(int status) {
  switch (status) {
    case 400:
      return openai_error("We could not parse the JSON body of your request.", "invalid_request_error", nullptr);
    case 401:
      return openai_error("Incorrect API key provided. You can find your API key at "
                          "https://platform.openai.com/account/api-keys.",
                          "invalid_request_error", "invalid_api_key");
    case 403:
      return openai_error("Country, region, or territory not supported", "request_forbidden",
                          "unsupported_country_region_territory");
    case 404:
      return openai_error("The model does not exist or you do not have access to it.",
                          "invalid_request_error", "model_not_found");
    case 413:
      return openai_error("Request too large.", "invalid_request_error", "request_too_large");
    case 429:
      return openai_error("Rate limit reached for requests. Please try again in 20s.", "requests",
                          "rate_limit_exceeded");
    case 503:
      return openai_error("The engine is currently overloaded, please try again later.", "server_error", nullptr);
    default:
      // Statuses without a case of their own fall into two groups: 502 becomes a server error, 422
      // the general refusal.
      if (status >= 500)
        return openai_error("The server had an error while processing your request. Sorry about that!",
                            "server_error", nullptr);
      return openai_error("The request was not accepted.", "invalid_request_error", nullptr);
  }
}

json chat_completion(const json& request, const std::string& answer) {
  // Both counts are in words: a lone user message "Hi Anna", echoed back, gives 2 for the prompt,
  // 2 for the completion and 4 in total.
  const std::uint32_t prompt = prompt_words(request);
  const std::uint32_t completion = words_in(answer);
  // nlohmann reads a braced list of pairs that begin with a string as an object. The single choice
  // is therefore wrapped in json::array, which leaves no doubt that choices is a list.
  return {{"id", kCompletionId},
          {"object", "chat.completion"},
          {"created", kCreated},
          {"model", request["model"]},
          {"choices",
           json::array({{{"index", 0},
                         {"message", {{"role", "assistant"}, {"content", answer}, {"refusal", nullptr}}},
                         {"logprobs", nullptr},
                         {"finish_reason", "stop"}}})},
          {"usage",
           {{"prompt_tokens", prompt}, {"completion_tokens", completion}, {"total_tokens", prompt + completion}}}};
}

std::string chat_completion_chunk(const json& request, const json& delta, const json& finish_reason) {
  const json chunk = {{"id", kCompletionId},
                      {"object", "chat.completion.chunk"},
                      {"created", kCreated},
                      {"model", request["model"]},
                      {"choices", json::array({{{"index", 0}, {"delta", delta}, {"finish_reason", finish_reason}}})}};
  // The blank line ends the event. dump() writes on one line and escapes line breaks inside
  // strings, so an answer with a newline cannot cut an event in two.
  return "data: " + chunk.dump() + "\n\n";
}

FakeReply chat_completion_stream(const json& request, const std::string& answer) {
  // The first chunk names the role with empty content, one chunk follows for each piece, and an
  // empty delta brings the finish reason, null until then. The closing [DONE] is not JSON, so a
  // client must look for it before parsing. An answer of 20 bytes makes six events.
  std::string events = chat_completion_chunk(request, {{"role", "assistant"}, {"content", ""}}, nullptr);
  for (const std::string& piece : pieces_of(answer))
    events += chat_completion_chunk(request, {{"content", piece}}, nullptr);
  events += chat_completion_chunk(request, json::object(), "stop");
  return event_stream(events + "data: [DONE]\n\n");
}

// What the service refuses before it answers: a body that is not a request.
std::optional<std::string> chat_completions_refusal(const json& body) {
  // A body that failed to parse arrives as a discarded value, which is no object, so it stops here
  // and the checks below can look up members.
  if (!body.is_object()) return "We could not parse the JSON body of your request.";
  if (!body.contains("model") || !body["model"].is_string()) return "you must provide a model parameter";
  if (!body.contains("messages") || !body["messages"].is_array() || body["messages"].empty())
    return "[] is too short - 'messages'";
  static const std::set<std::string> kRoles = {"system", "developer", "user", "assistant", "tool"};
  // Content only has to be present: null passes and later reads as empty text.
  for (const json& message : body["messages"])
    if (!message.is_object() || !message.contains("role") || !message["role"].is_string() ||
        !kRoles.contains(message["role"].get<std::string>()) || !message.contains("content"))
      return "Invalid value for 'messages': each message needs a role and a content.";
  return std::nullopt;
}

// ---- Anthropic messages ----

json messages_error(std::string_view type, std::string_view message) {
  return {{"type", "error"},
          {"error", {{"type", type}, {"message", message}}},
          {"request_id", "req_011FakeProviderRequest"}};
}

json messages_error_for(int status) {
  switch (status) {
    case 400: return messages_error("invalid_request_error", "messages: Field required");
    case 401: return messages_error("authentication_error", "invalid x-api-key");
    case 403:
      return messages_error("permission_error",
                            "Your API key does not have permission to use the specified resource.");
    case 404: return messages_error("not_found_error", "The requested resource could not be found.");
    case 413: return messages_error("request_too_large", "Request exceeds the maximum allowed number of bytes.");
    case 429:
      return messages_error("rate_limit_error",
                            "Number of request tokens has exceeded your per-minute rate limit.");
    // Overload is 529 in this form and 503 in the other. A scripted 503 falls through to the
    // default here and becomes an api_error.
    case 529: return messages_error("overloaded_error", "Overloaded");
    default:
      if (status >= 500)
        return messages_error("api_error", "An unexpected error has occurred internal to the system.");
      return messages_error("invalid_request_error", "The request was not accepted.");
  }
}

json messages_usage(std::uint32_t input, std::uint32_t output) {
  return {{"input_tokens", input},
          {"cache_creation_input_tokens", 0},
          {"cache_read_input_tokens", 0},
          {"output_tokens", output}};
}

json message(const json& request, const std::string& answer) {
  return {{"id", kMessageId},
          {"type", "message"},
          {"role", "assistant"},
          {"model", request["model"]},
          {"content", json::array({{{"type", "text"}, {"text", answer}}})},
          {"stop_reason", "end_turn"},
          {"stop_sequence", nullptr},
          {"usage", messages_usage(prompt_words(request), words_in(answer))}};
}

std::string server_event(std::string_view name, const json& data) {
  // The name goes on the event line, and each caller repeats it as the type inside the data, so a
  // client may go by either. Keep the two equal when adding an event.
  return "event: " + std::string(name) + "\ndata: " + data.dump() + "\n\n";
}

FakeReply message_stream(const json& request, const std::string& answer) {
  // Starts from the message a plain reply would carry, then takes out what a stream delivers
  // later: the content comes in block events and the stop reason in message_delta.
  json start = message(request, "");
  start["content"] = json::array();
  start["stop_reason"] = nullptr;
  // The input count is already final, while the output count is a placeholder of 1 until
  // message_delta brings the real one.
  start["usage"] = messages_usage(prompt_words(request), 1);
  std::string events = server_event("message_start", {{"type", "message_start"}, {"message", start}});
  events += server_event("content_block_start", {{"type", "content_block_start"},
                                                 {"index", 0},
                                                 {"content_block", {{"type", "text"}, {"text", ""}}}});
  // A ping has no part in the answer; standing between the block's start and its first delta, it
  // makes a client show that it skips such events.
  events += server_event("ping", {{"type", "ping"}});
  // The deltas carry the index of the block opened above and must come before its stop event. An
  // empty answer opens and closes the block with no delta between.
  for (const std::string& piece : pieces_of(answer))
    events += server_event("content_block_delta", {{"type", "content_block_delta"},
                                                   {"index", 0},
                                                   {"delta", {{"type", "text_delta"}, {"text", piece}}}});
  events += server_event("content_block_stop", {{"type", "content_block_stop"}, {"index", 0}});
  // output_tokens is the count for the whole answer and not an addition to the earlier 1: an
  // answer of three words reports 3.
  events += server_event("message_delta", {{"type", "message_delta"},
                                           {"delta", {{"stop_reason", "end_turn"}, {"stop_sequence", nullptr}}},
                                           {"usage", {{"output_tokens", words_in(answer)}}}});
  events += server_event("message_stop", {{"type", "message_stop"}});
  return event_stream(events);
}

bool is_positive_integer(const json& body, std::string_view key) {
  const auto found = body.find(key);
  // Only a JSON integer counts, so "100" in quotes and 100.0 are refused, as are 0 and negative
  // numbers.
  return found != body.end() && found->is_number_integer() && found->get<std::int64_t>() >= 1;
}

std::optional<std::string> messages_refusal(const FakeRequest& request, const json& body) {
  // The version is asked for before the body is looked at, so a request lacking both a version and
  // valid JSON hears about the header.
  if (!request.header("anthropic-version")) return "anthropic-version: header is required";
  if (!body.is_object()) return "There was an issue with the request body: it is not valid JSON.";
  static const std::set<std::string> kFields = {
      "max_tokens", "messages",    "model",    "system", "stream",      "temperature", "top_p",
      "top_k",      "stop_sequences", "metadata", "tools", "tool_choice", "thinking",    "service_tier"};
  // Unlike the OpenAI check, this one refuses members it does not know. items() goes in key order,
  // so of several unknown ones the first by name is reported.
  for (const auto& [key, value] : body.items())
    if (!kFields.contains(key)) return key + ": Extra inputs are not permitted";
  if (!is_positive_integer(body, "max_tokens")) return "max_tokens: Field required";
  if (!body.contains("model") || !body["model"].is_string()) return "model: Field required";
  if (!body.contains("messages") || !body["messages"].is_array() || body["messages"].empty())
    return "messages: Field required";
  for (const json& m : body["messages"]) {
    // text_at gives "" for a message that is no object or has no role, and "" is neither of the
    // two roles, so such messages need no check of their own. A system role is refused here too.
    const std::string role = text_at(m, "role");
    if (!m.contains("content") || (role != "user" && role != "assistant"))
      return "messages: each message needs the role user or assistant and a content";
  }
  // front() needs a list that is not empty, which was checked above. Passing this check also means
  // that an echo has a user message to return.
  if (text_at(body["messages"].front(), "role") != "user")
    return "messages: the first message must use the user role";
  if (body.contains("system") && !body["system"].is_string() && !body["system"].is_array())
    return "system: Input should be a valid string";
  return std::nullopt;
}

bool wants_stream(const json& body) {
  // Only the boolean true asks for a stream; the number 1 or the string "true" gets a single body.
  // The object test comes first because asks_to_stream may pass on a failed parse.
  return body.is_object() && body.contains("stream") && body["stream"] == true;
}

FakeReply scripted(FakeReply reply, const ChatApiScript& script) {
  // Both reply functions send each of their results through here, so the pause holds for refusals
  // and errors as well as answers.
  reply.pause = script.pause;
  return reply;
}

}  // namespace

bool asks_to_stream(std::string_view body) {
  // The false turns off exceptions: malformed JSON becomes a discarded value, which counts as not
  // asking for a stream.
  return wants_stream(json::parse(body, nullptr, false));
}

std::string chat_completions_error_body(int status) { return chat_completions_error(status).dump(); }
std::string messages_error_body(int status) { return messages_error_for(status).dump(); }

FakeReply chat_completions_reply(const FakeRequest& request, const ChatApiScript& script) {
  const json body = json::parse(request.body, nullptr, false);
  // The refusal comes before the script, so a malformed request gets 400 even where the script
  // says 200 or 429.
  if (const auto refusal = chat_completions_refusal(body))
    return scripted(json_reply(400, openai_error(*refusal, "invalid_request_error", nullptr)), script);
  const bool answers = script.status >= 200 && script.status <= 299;
  if (!answers) return scripted(json_reply(script.status, chat_completions_error(script.status)), script);
  // value_or works out the echo even when an answer is scripted, so the messages must have passed
  // the check above in either case.
  const std::string answer = script.answer.value_or(last_user_content(body));
  if (wants_stream(body)) return scripted(chat_completion_stream(body, answer), script);
  return scripted(json_reply(script.status, chat_completion(body, answer)), script);
}

FakeReply messages_reply(const FakeRequest& request, const ChatApiScript& script) {
  const json body = json::parse(request.body, nullptr, false);
  // This check takes the request as well as the body, because the version travels in a header.
  if (const auto refusal = messages_refusal(request, body))
    return scripted(json_reply(400, messages_error("invalid_request_error", *refusal)), script);
  const bool answers = script.status >= 200 && script.status <= 299;
  if (!answers) return scripted(json_reply(script.status, messages_error_for(script.status)), script);
  const std::string answer = script.answer.value_or(last_user_content(body));
  if (wants_stream(body)) return scripted(message_stream(body, answer), script);
  return scripted(json_reply(script.status, message(body, answer)), script);
}

void serve_chat_apis(FakeProvider& fake, const ChatApiScript& script) {
  // Each handler holds its own copy of the script, so the caller's may go out of scope, and later
  // changes to it do not reach the routes.
  fake.route("/chat/completions",
             [script](const FakeRequest& request) { return chat_completions_reply(request, script); });
  fake.route("/v1/messages", [script](const FakeRequest& request) { return messages_reply(request, script); });
}

}  // namespace quillet::testing
