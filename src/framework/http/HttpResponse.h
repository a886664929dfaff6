#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/Framework.h"
#include "platform/base/JsonRecord.h"

// The app server's envelope. `errno_` is "errno" on the wire; 0 means success. Read with `FromJsonText`.

namespace KavriFramework {

struct HttpResponse {
    std::string ToString() const;

    int errno_ = 0;
    std::string error;
    std::int64_t serverTime = 0;
    /// The whole body, which the HTTP client sets.
    std::string text;
    /// Its `text` is empty when there is no payload.
    RawJson data;

    BOOST_DESCRIBE_CLASS(HttpResponse, (), (errno_, error, serverTime, data), (), ())
};

/// Base of the payload records.
struct Response {
    BOOST_DESCRIBE_CLASS(Response, (), (), (), ())
};

template <class T>
struct HttpBaseResponse {
    bool IsSucceed() const { return errno_ == 0; }
    std::string ToErrorString() const { return "Errno：" + std::to_string(errno_) + " Error:" + error; }

    int errno_ = 0;
    std::string error;
    std::int64_t serverTime = 0;
    /// The whole body, for the reader to set.
    std::string strData;
    std::optional<T> data;

    BOOST_DESCRIBE_CLASS(HttpBaseResponse, (), (errno_, error, serverTime, data), (), ())
};

template <class T>
struct HttpBaseListResponse {
    int errno_ = 0;
    std::string error;
    std::int64_t serverTime = 0;
    std::vector<T> data;

    BOOST_DESCRIBE_CLASS(HttpBaseListResponse, (), (errno_, error, serverTime, data), (), ())
};

}  // namespace KavriFramework
