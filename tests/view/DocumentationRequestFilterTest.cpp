/*
 * Checks which addresses the request filter lets through for a given set of registered
 * directories. Each case pairs an address with the expected verdict, and one parameterised test
 * hands it to the static Allows, so no browser is needed.
 */
#include "DocumentationRequestFilter.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

struct RequestCase {
    const char* name;
    const char* url;
    bool allowed;
};

class RequestFilter_ : public testing::TestWithParam<RequestCase> {};

TEST_P(RequestFilter_, AllowsOnlyFilesInsideRegisteredDirectoriesAndInlineData) {
    // The last directory is not valid UTF-8. Decoded as text, the bytes FF FE and FF FD could both
    // become replacement characters and look equal, so the OtherBytes case demands a comparison by
    // bytes.
    const std::vector<std::string> directories{"/docs/api/", "/kit/Doc Set #1/", "/raw/\xff\xfe/"};
    EXPECT_EQ(DocumentationRequestFilter::Allows(QUrl::fromEncoded(GetParam().url), directories),
              GetParam().allowed);
}

// A plain prefix test is not enough: /docs/api2 begins with the text /docs/api but is another
// directory, and /docs/api/../secret.txt resolves to /docs/secret.txt. The directory itself is
// accepted without its final slash.
INSTANTIATE_TEST_SUITE_P(
    Cases, RequestFilter_,
    testing::Values(RequestCase{"PageInside", "file:///docs/api/pkg/Widget.html#size()", true},
                    RequestCase{"DirectoryItself", "file:///docs/api", true},
                    RequestCase{"EncodedNameInside", "file:///kit/Doc%20Set%20%231/index.html", true},
                    RequestCase{"BytesThatAreNotUtf8", "file:///raw/%FF%FE/index.html", true},
                    RequestCase{"OtherBytes", "file:///raw/%FF%FD/index.html", false},
                    RequestCase{"SiblingWithSamePrefix", "file:///docs/api2/index.html", false},
                    RequestCase{"ParentByDots", "file:///docs/api/../secret.txt", false},
                    RequestCase{"ParentByEncodedDots", "file:///docs/api/%2e%2e/secret.txt", false},
                    RequestCase{"ParentByEncodedSlash", "file:///docs/api/..%2fsecret.txt", false},
                    RequestCase{"OutsideFile", "file:///etc/passwd", false},
                    RequestCase{"FileOnAHost", "file://server/docs/api/index.html", false},
                    RequestCase{"Web", "http://127.0.0.1/docs/api/", false},
                    RequestCase{"WebSocket", "ws://127.0.0.1/", false},
                    RequestCase{"Ftp", "ftp://example.invalid/", false},
                    RequestCase{"InlineData", "data:text/plain,x", true},
                    RequestCase{"Blob", "blob:file:///8c2a", true},
                    RequestCase{"Blank", "about:blank", true}),
    [](const testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

} // namespace
