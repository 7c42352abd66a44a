#pragma once
// HTTP requests over libcurl on one network thread. A request is built and sent on the main
// thread; the network thread runs it, and its result is handed back to the main thread at the
// start of a frame, where it completes. Awaitable from a routine:
//
//   auto request = engine::WebRequest::Post(url, form);
//   co_await request->Send();
//   if (request->error().empty()) Use(request->text());
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/Routine.h"

namespace engine {

class AudioClip;

// Form fields in the caller's order. URL-encoded unless a binary part is added, then multipart.
class WebForm {
public:
    struct Entry {
        std::string name;
        std::string value;          // text, or the part's bytes
        bool binary = false;
        std::string fileName;
        std::string mimeType;
    };

    void AddField(const std::string& name, const std::string& value);
    void AddField(const std::string& name, int value);
    void AddBinaryData(const std::string& name, std::string bytes, const std::string& fileName = "file.dat",
                       const std::string& mimeType = "application/octet-stream");

    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    bool multipart() const;
    // "a=1&b=x+y" with every byte outside A-Z a-z 0-9 - . _ ~ percent-encoded, spaces as "+".
    std::string UrlEncoded() const;
    static std::string Escape(const std::string& text);

private:
    std::vector<Entry> entries_;
};

class WebRequest : public AsyncOperation, public std::enable_shared_from_this<WebRequest> {
public:
    enum class Method { Get, Post };

    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Post(std::string url, WebForm form);
    // A GET whose body is a picture; the body is kept as bytes for the picture decoder.
    static std::shared_ptr<WebRequest> GetTexture(std::string url);
    // A sound file: only this request takes "file://" addresses (read on the network thread
    // within the body limit); audioClip() decodes the body on the main thread.
    static std::shared_ptr<WebRequest> GetAudioClip(std::string url);
    // A POST of a raw body (JSON and the like) sent with its content type.
    static std::shared_ptr<WebRequest> PostRaw(std::string url, std::string body, std::string contentType);

    // The first call hands the request to the network thread; every call returns a wait for it.
    WaitAwaiter Send();
    // Ends a request that has not completed; it completes with an error on the next frame.
    void Abort();

    const std::string& url() const { return url_; }
    Method method() const { return method_; }
    bool isPicture() const { return picture_; }
    const WebForm& form() const { return form_; }
    bool isSent() const { return sent_; }

    // Set before Send. Defaults: 15 s to connect, 60 s in all, 64 MiB of body.
    void SetConnectTimeout(double seconds) { connectTimeout_ = seconds; }
    void SetTimeout(double seconds) { timeout_ = seconds; }
    void SetMaxBodyBytes(std::size_t bytes) { maxBodyBytes_ = bytes; }
    // Set before Send. A header whose name or value holds CR, LF or NUL (or a name holding
    // ":") fails the request unsent; header values never appear in error().
    void SetRequestHeader(const std::string& name, const std::string& value);
    // Set before Send; on by default. Off, a 3xx answer is an HTTP error.
    void SetFollowRedirects(bool follow) { followRedirects_ = follow; }
    const std::string& rawBody() const { return rawBody_; }
    bool followRedirects() const { return followRedirects_; }
    double connectTimeout() const { return connectTimeout_; }
    double timeout() const { return timeout_; }

    // Results, valid once isDone().
    long responseCode() const { return responseCode_; }
    // "" on success; the transport failure, or the status line of an HTTP error status.
    const std::string& error() const { return error_; }
    bool isNetworkError() const { return networkError_; }
    bool isHttpError() const { return httpError_; }
    const std::string& bytes() const { return body_; }
    const std::string& text() const { return body_; }
    std::size_t downloadedBytes() const { return body_.size(); }
    // The sound of a finished GetAudioClip request; null on failure or for other requests.
    std::shared_ptr<AudioClip> audioClip() const;

    // For tests and benchmarks: blocks until a finished request waits for hand-over to the main
    // thread, or none is in flight, or the time runs out. True when one waits for hand-over.
    static bool WaitForNetwork(double seconds);
    // Requests sent and not yet completed on the main thread.
    static int pendingCount();

    struct Result {
        long responseCode = 0;
        std::string body;
        std::string error;
        bool networkError = false;
        bool httpError = false;
    };
    // Main thread: applies a result from the network thread and completes.
    void Finish(Result result);

    WebRequest(std::string url, Method method, WebForm form, bool picture);

private:
    std::string url_;
    Method method_;
    WebForm form_;
    bool picture_ = false;
    bool raw_ = false;
    bool localFile_ = false;
    std::string rawBody_;
    std::vector<std::pair<std::string, std::string>> headers_;
    bool badHeader_ = false;
    bool followRedirects_ = true;
    bool sent_ = false;
    std::uint64_t id_ = 0;
    double connectTimeout_ = 15.0;
    double timeout_ = 60.0;
    std::size_t maxBodyBytes_ = 64u << 20;

    long responseCode_ = 0;
    std::string error_;
    bool networkError_ = false;
    bool httpError_ = false;
    std::string body_;
};

} // namespace engine
