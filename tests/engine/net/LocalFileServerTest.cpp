/*
 * Checks the folder server through real requests to its loopback port. The fixture builds a
 * temporary tree: a served folder, a secret file next to it, and symlinks that lead inside and
 * out. The tests then show that text files come back with the address placeholder filled in, that
 * requests leaving the folder or naming a directory get a 404, and that the server can be stopped
 * and started again.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "NetTestSupport.h"
#include "support/TestSupport.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/LocalFileServer.h"

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& file, const std::string& content) {
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the content is written out
    // before anything reads the file. Binary mode keeps the bytes as given.
    std::ofstream(file, std::ios::binary) << content;
}

// temp/secret.txt beside the served folder temp/site, which holds a few files and
// symlinks pointing both inside and out.
class LocalFileServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::Log::setEcho(false);
        site = temp.path() / "site";
        writeFile(temp.path() / "secret.txt", "secret");
        writeFile(site / "hello.txt", "hello from {{base}}wp-content/x.png and {{base}}");
        // Length 12 is the four bytes up to PNG plus the eight of {{base}}. The placeholder is
        // there to show that an image is not rewritten.
        writeFile(site / "wp-content" / "icons" / "a.png", std::string("\x89PNG{{base}}", 12));
        writeFile(site / "data.bin", "raw");
        // The links come after the files because writeFile is what creates the site folder.
        fs::create_directory_symlink(temp.path(), site / "link-out");
        fs::create_symlink(temp.path() / "secret.txt", site / "secret-link.txt");
        fs::create_symlink(site / "hello.txt", site / "inner-link.txt");
    }

    // The result tests false when no response arrived, so callers assert it before reading status
    // or body.
    httplib::Result get(const sky::LocalFileServer& server, const std::string& path) {
        httplib::Client client("127.0.0.1", server.port());
        return client.Get(path.c_str());
    }

    skytest::TempDir temp;
    fs::path site;
};

TEST_F(LocalFileServerTest, ServesFilesWithTheirOwnAddressFilledIn) {
    sky::LocalFileServer server(site);
    ASSERT_TRUE(server.start()) << server.error();
    ASSERT_GT(server.port(), 0);
    EXPECT_EQ(server.baseUrl(), "http://127.0.0.1:" + std::to_string(server.port()) + "/");

    auto text = get(server, "/hello.txt");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->status, 200);
    EXPECT_EQ(text->body, "hello from " + server.baseUrl() + "wp-content/x.png and " + server.baseUrl());
    EXPECT_EQ(text->get_header_value("Content-Type"), "text/plain; charset=utf-8");

    auto png = get(server, "/wp-content/icons/a.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->status, 200);
    EXPECT_EQ(png->body, std::string("\x89PNG{{base}}", 12)) << "binary files are served unchanged";
    EXPECT_EQ(png->get_header_value("Content-Type"), "image/png");

    auto inner = get(server, "/inner-link.txt");
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->status, 200) << "a symlink that stays inside the folder is fine";

    auto missing = get(server, "/nope.txt");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

TEST_F(LocalFileServerTest, NothingOutsideTheFolderIsServed) {
    sky::LocalFileServer server(site);
    ASSERT_TRUE(server.start()) << server.error();
    // Covers plain and percent-encoded parent segments (%2e is a dot, %2f a slash, %5c a
    // backslash), absolute paths, links that lead out, and directories. Even /./hello.txt, which
    // would resolve inside the folder, has to give 404.
    const std::vector<std::string> paths = {
        "/../secret.txt",
        "/%2e%2e/secret.txt",
        "/wp-content/../../secret.txt",
        "/wp-content/..%2f..%2fsecret.txt",
        "/..%5csecret.txt",
        "//" + (temp.path() / "secret.txt").string().substr(1),
        "/" + (temp.path() / "secret.txt").string(),
        "/link-out/secret.txt",
        "/secret-link.txt",
        "/./hello.txt",
        "/",
        "/wp-content",
        "/wp-content/",
    };
    for (const auto& path : paths) {
        auto res = get(server, path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
        EXPECT_EQ(res->body.find("secret"), std::string::npos) << path;
    }
}

TEST_F(LocalFileServerTest, StartsStopsAndReportsAMissingFolder) {
    sky::LocalFileServer missing(temp.path() / "absent");
    EXPECT_FALSE(missing.start());
    EXPECT_NE(missing.error().find("absent"), std::string::npos) << missing.error();
    EXPECT_FALSE(missing.running());

    sky::HttpClient client;
    sky::LocalFileServer server(site);
    ASSERT_TRUE(server.start());
    const std::string url = server.baseUrl() + "hello.txt";
    auto first = client.getText(url);
    ASSERT_TRUE(nettest::waitDone(client, *first));
    EXPECT_TRUE(first->ok()) << first->error();

    // The same URL worked just before, so the failure that follows comes from stopping the server
    // and not from a bad address.
    server.stop();
    EXPECT_FALSE(server.running());
    auto afterStop = client.getText(url);
    ASSERT_TRUE(nettest::waitDone(client, *afterStop));
    EXPECT_EQ(afterStop->error().rfind("network error", 0), 0u) << afterStop->error();

    ASSERT_TRUE(server.start());
    // The address is read again because a restart need not get the same port.
    auto again = client.getText(server.baseUrl() + "hello.txt");
    ASSERT_TRUE(nettest::waitDone(client, *again));
    EXPECT_TRUE(again->ok()) << again->error();
}

}  // namespace
