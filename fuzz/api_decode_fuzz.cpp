// Any bytes as the body of a backend answer, under the content types a server may send: the
// decoder must give either an answer or a readable error, and every value it gives must be safe to
// show, copy and move.
#include "api.h"
#include "walk.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QByteArray contentTypes[] = {
        QByteArrayLiteral("application/json"),
        QByteArrayLiteral("application/json; charset=utf-8"),
        QByteArrayLiteral("text/html; charset=\"UTF-8\""),
        QByteArrayLiteral("text/plain; charset = utf8"),
        QByteArrayLiteral("text/html; charset=iso-8859-1"),
        QByteArrayLiteral("text/plain"),
        QByteArray(),
    };
    // The body is the whole input, so the tests' answers work as seeds as they are; its length
    // picks the content type and the status.
    const QByteArray& contentType = contentTypes[size % std::size(contentTypes)];
    const int status = size % 3 == 0 ? 500 : 200;
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    ApiReply reply = Api::decode(status, contentType, body);
    if (reply.failed() && !reply.json.is_null())
        std::abort(); // an answer and an error at once
    (void)reply.success();
    (void)reply.message(QStringLiteral("fallback"));
    walkAnswer(reply.json);
    const Json copy = reply.json;
    const Json moved = std::move(reply.json);
    if (copy != moved)
        std::abort();
    (void)moved.dump(-1, ' ', false, Json::error_handler_t::replace);
    return 0;
}
