/*
 * Checks and produces AWS Signature Version 4 Authorization headers for storage requests.
 * verifyStorageSignature() parses the header's Credential, SignedHeaders and Signature parts, then
 * checks the scope against the credentials, the signed-header list, the x-amz-date and its skew,
 * and the body hash. It then rebuilds the string to sign, derives the expected signature and
 * compares the two. storageAuthorization() goes through the same stringToSign() and signatureOf(),
 * so a header it produces passes the check. The anonymous-namespace helpers split text, gather
 * header values and build the canonical pieces.
 */
#include "sandbox/StorageSignature.h"

#include "sandbox/Passwords.h"
#include "platform/foundation/Ascii.h"
#include "platform/foundation/Digest.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <optional>

namespace sandbox {

namespace {

constexpr std::string_view kAlgorithm = "AWS4-HMAC-SHA256";
constexpr std::string_view kService = "s3";
constexpr std::string_view kTerminator = "aws4_request";

using fnd::Ascii;

// Always yields at least one part. Empty text gives one empty part, and repeated separators give
// empty parts, so "a;;b" becomes "a", "", "b".
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(separator, start);
        // On the last part, end is npos and substr takes the rest of the text.
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// Only header keys are lowered, so `name` must already be lower-case. Values keep their order of
// arrival.
std::vector<std::string_view> headerValues(const StorageRequest& request, std::string_view name) {
    std::vector<std::string_view> values;
    for (const auto& [key, value] : request.headers) {
        if (Ascii::lowered(key) == name) values.emplace_back(value);
    }
    return values;
}

// A header's canonical value: its values trimmed, runs of blanks made one, joined by ",". A signed
// header that did not arrive counts as empty: libcurl signs the "Expect" header it suppresses.
std::string canonicalValue(const StorageRequest& request, std::string_view name) {
    std::string out;
    bool first = true;
    for (std::string_view value : headerValues(request, name)) {
        if (!first) out += ',';
        first = false;
        bool blank = false;
        // A run of blanks only sets a flag, which becomes one space before the next non-blank
        // character. For example, "a \t b" becomes "a b", and values "x" and " y" join as "x,y".
        for (char c : Ascii::trimmed(value, Ascii::kBlanks)) {
            if (c == ' ' || c == '\t') {
                blank = true;
                continue;
            }
            if (blank) out += ' ';
            blank = false;
            out += c;
        }
    }
    return out;
}

std::string canonicalQuery(std::string_view query) {
    // A missing query gives an empty line in the canonical request.
    if (query.empty()) return {};
    std::vector<std::string> pairs;
    for (std::string_view pair : split(query, '&')) {
        std::string one(pair);
        // A bare key such as "acl" becomes "acl=", as in the canonical form.
        if (one.find('=') == std::string::npos) one += '=';
        pairs.push_back(std::move(one));
    }
    // Sorts whole "key=value" strings bytewise. For example, "b=1&a=2&acl" becomes "a=2&acl=&b=1",
    // because '=' sorts before 'c'.
    std::sort(pairs.begin(), pairs.end());
    std::string out;
    for (const auto& pair : pairs) {
        if (!out.empty()) out += '&';
        out += pair;
    }
    return out;
}

std::string stringToSign(const StorageRequest& request, const std::vector<std::string>& signedHeaders,
                         std::string_view payloadHash, std::string_view amzDate, std::string_view scope) {
    const std::string_view target = request.target;
    const auto question = target.find('?');
    // The canonical request holds, in order: method, path, canonical query, one "name:value" line
    // per signed header, a blank line, the ';'-joined names and the payload hash. The string to
    // sign is then the algorithm, the date, the scope and the SHA-256 hex of that text.
    std::string canonical = request.method + "\n";
    canonical += target.substr(0, question);
    canonical += '\n';
    canonical += canonicalQuery(question == std::string_view::npos ? "" : target.substr(question + 1));
    canonical += '\n';
    std::string names;
    for (const auto& name : signedHeaders) {
        canonical += name + ":" + canonicalValue(request, name) + "\n";
        if (!names.empty()) names += ';';
        names += name;
    }
    // Each header line already ends in a newline, so this one leaves the blank line between the
    // headers and the list of names.
    canonical += '\n';
    canonical += names;
    canonical += '\n';
    canonical += payloadHash;
    return fmt::format("{}\n{}\n{}\n{}", kAlgorithm, amzDate, scope, fnd::Digest::sha256Hex(canonical));
}

std::string signatureOf(std::string_view secret, std::string_view date, std::string_view region,
                        std::string_view toSign) {
    using fnd::Digest;
    // Derives the signing key as the standard prescribes: an HMAC of "AWS4" plus the secret over
    // the date, then over the region, the service and the terminator in turn. The final HMAC, in
    // hex, is taken over the string to sign.
    const std::string key = Digest::hmacSha256(
        Digest::hmacSha256(Digest::hmacSha256(Digest::hmacSha256("AWS4" + std::string(secret), date), region), kService),
        kTerminator);
    return Digest::hmacSha256Hex(key, toSign);
}

// "20260101T080000Z" -> seconds since 1970.
std::optional<double> parseAmzDate(std::string_view text) {
    // The shape must be 16 characters, with 'T' at index 8, 'Z' at 15 and digits everywhere else.
    if (text.size() != 16 || text[8] != 'T' || text[15] != 'Z') return std::nullopt;
    for (std::size_t i = 0; i < 15; ++i) {
        if (i != 8 && (text[i] < '0' || text[i] > '9')) return std::nullopt;
    }
    auto number = [&](std::size_t at, std::size_t n) {
        int value = 0;
        for (std::size_t i = at; i < at + n; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    std::tm tm{};
    tm.tm_year = number(0, 4) - 1900;
    tm.tm_mon = number(4, 2) - 1;
    tm.tm_mday = number(6, 2);
    tm.tm_hour = number(9, 2);
    tm.tm_min = number(11, 2);
    tm.tm_sec = number(13, 2);
    // A seconds value of 60 is accepted.
    if (tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 60) {
        return std::nullopt;
    }
    // timegm() reads the fields as UTC, not local time.
    return static_cast<double>(timegm(&tm));
}

SignatureVerdict refused(std::string code, std::string reason) {
    return SignatureVerdict{false, std::move(code), std::move(reason)};
}

}  // namespace

SignatureVerdict verifyStorageSignature(const StorageRequest& request, const StorageCredentials& credentials,
                                        double now) {
    // Empty credentials refuse every request before any key is derived.
    if (credentials.accessKeyId.empty() || credentials.secretKey.empty()) {
        return refused("AccessDenied", "the sandbox has no storage credentials");
    }
    const auto authorizations = headerValues(request, "authorization");
    // Zero Authorization headers and several of them are both refused as unsigned.
    if (authorizations.size() != 1) return refused("AccessDenied", "the request is not signed");
    std::string_view authorization = authorizations.front();
    // The prefix must include the single space after the algorithm name.
    if (authorization.substr(0, kAlgorithm.size() + 1) != std::string(kAlgorithm) + " ") {
        return refused("AccessDenied", "the request is not signed with AWS4-HMAC-SHA256");
    }
    authorization.remove_prefix(kAlgorithm.size() + 1);
    std::optional<std::string_view> credential, signedList, signature;
    // Each comma-separated part is trimmed and must have the form Name=value. Unknown or repeated
    // names are refused, and all three names must appear.
    for (std::string_view part : split(authorization, ',')) {
        part = Ascii::trimmed(part, Ascii::kBlanks);
        const auto equals = part.find('=');
        if (equals == std::string_view::npos) return refused("AuthorizationHeaderMalformed", "a malformed part");
        const std::string_view name = part.substr(0, equals), value = part.substr(equals + 1);
        std::optional<std::string_view>* slot = name == "Credential"      ? &credential
                                                : name == "SignedHeaders" ? &signedList
                                                : name == "Signature"     ? &signature
                                                                          : nullptr;
        if (!slot) return refused("AuthorizationHeaderMalformed", "an unknown part");
        if (*slot) return refused("AuthorizationHeaderMalformed", "a part given twice");
        *slot = value;
    }
    if (!credential || !signedList || !signature) {
        return refused("AuthorizationHeaderMalformed", "Credential, SignedHeaders or Signature missing");
    }

    // The credential must read as key id, day, region, service and terminator, for example
    // "<id>/20260101/<region>/s3/aws4_request".
    const auto scope = split(*credential, '/');
    if (scope.size() != 5 || scope[4] != kTerminator) {
        return refused("AuthorizationHeaderMalformed", "a malformed credential");
    }
    if (scope[0] != credentials.accessKeyId) return refused("InvalidAccessKeyId", "an unknown access key id");
    if (scope[2] != credentials.region || scope[3] != kService) {
        return refused("AuthorizationHeaderMalformed", "another region or service");
    }

    std::vector<std::string> signedHeaders;
    for (std::string_view name : split(*signedList, ';')) {
        // Because of the `>=`, names must be strictly ascending, so a repeated name is refused
        // too.
        if (name.empty() || Ascii::lowered(name) != name || (!signedHeaders.empty() && signedHeaders.back() >= name)) {
            return refused("AuthorizationHeaderMalformed", "signed headers not in lower case and ascending order");
        }
        signedHeaders.emplace_back(name);
    }
    auto isSigned = [&](std::string_view name) {
        return std::find(signedHeaders.begin(), signedHeaders.end(), name) != signedHeaders.end();
    };
    // Requiring these two in the list puts the host and the signing time under the signature.
    if (!isSigned("host") || !isSigned("x-amz-date")) {
        return refused("AccessDenied", "host and x-amz-date must be signed");
    }

    const auto dates = headerValues(request, "x-amz-date");
    if (dates.size() != 1) return refused("AccessDenied", "no x-amz-date");
    const std::string_view amzDate = Ascii::trimmed(dates.front(), Ascii::kBlanks);
    const auto signedAt = parseAmzDate(amzDate);
    // The header's first eight characters, its day, must equal the day in the credential scope.
    if (!signedAt || amzDate.substr(0, 8) != scope[1]) {
        return refused("AccessDenied", "a malformed x-amz-date or one of another day than the credential");
    }
    // The allowance is 900 seconds either way. For example, a request signed at t is accepted at
    // t+900 and refused at t+901.
    if (std::fabs(now - *signedAt) > kSignatureSkewSeconds) {
        return refused("RequestTimeTooSkewed", "signed too long ago or in the future");
    }

    // The body is covered either by the x-amz-content-sha256 header, which must then be signed and
    // match the body, or by its hash in the canonical request.
    const std::string bodyHash = fnd::Digest::sha256Hex(request.body);
    // bodyHash is used in the canonical request whether or not the header came, since a header
    // that is present must equal it.
    const auto contentHashes = headerValues(request, "x-amz-content-sha256");
    if (contentHashes.size() > 1) return refused("InvalidRequest", "x-amz-content-sha256 given twice");
    if (contentHashes.size() == 1) {
        if (!isSigned("x-amz-content-sha256")) return refused("AccessDenied", "x-amz-content-sha256 is not signed");
        if (Ascii::lowered(Ascii::trimmed(contentHashes.front(), Ascii::kBlanks)) != bodyHash) {
            return refused("XAmzContentSHA256Mismatch", "the body does not match x-amz-content-sha256");
        }
    }

    // The scope is rebuilt from the credential's own parts after the last four were checked.
    const std::string scopeText = fmt::format("{}/{}/{}/{}", scope[1], scope[2], scope[3], scope[4]);
    const std::string expected = signatureOf(credentials.secretKey, scope[1], scope[2],
                                             stringToSign(request, signedHeaders, bodyHash, amzDate, scopeText));
    // The submitted signature is lowered, so upper-case hex still matches the lower-case expected
    // value.
    if (!equalInConstantTime(Ascii::lowered(*signature), expected)) {
        return refused("SignatureDoesNotMatch", "the signature does not match");
    }
    // A valid verdict carries an empty code and reason.
    return SignatureVerdict{true, "", ""};
}

std::string storageAuthorization(const StorageRequest& request, const std::vector<std::string>& signedHeaders,
                                 const StorageCredentials& credentials, std::string_view amzDate) {
    // The scope day is taken from the first eight characters of amzDate.
    const std::string date(amzDate.substr(0, 8));
    const std::string scope = fmt::format("{}/{}/{}/{}", date, credentials.region, kService, kTerminator);
    const std::string signature =
        signatureOf(credentials.secretKey, date, credentials.region,
                    stringToSign(request, signedHeaders, fnd::Digest::sha256Hex(request.body), amzDate, scope));
    std::string names;
    for (const auto& name : signedHeaders) names += (names.empty() ? "" : ";") + name;
    // Parts are separated by ", ", which the checker's split and trim accept.
    return fmt::format("{} Credential={}/{}, SignedHeaders={}, Signature={}", kAlgorithm, credentials.accessKeyId,
                       scope, names, signature);
}

}  // namespace sandbox
