// The updater's runs over the test web service with the desktop's Java side: whole package, patch and their
// fall-backs, retries, storage, MD5, a leftover package and addresses that are no web addresses.
#include <gtest/gtest.h>

#include "game/lobby/update/UpdateFiles.h"
#include "tests/lobby/UpdateFixture.h"

namespace updatetest {
namespace {

constexpr int kSize = 5000;
const std::string kRightMd5 = "046b3239eaade30920069f171518d956";  // of the 5000 bytes served

// What a run ends with.
struct Outcome {
    int installs;            // calls of the installer
    int dialogKind;          // -1: none
    int noticeKind;          // a notice shown on the way; -1: none of kinds 4 to 6
    int selfHits, diffHits;  // requests of the two paths, HEAD included
    bool kept;               // "download.apk" is there at the end (installed when no dialog shows)
};

struct RunRow {
    const char* what;
    std::string self;   // a path of the service, or a whole address when it has a scheme
    const char* diff;   // null: no patch offered; else the patch address ("" included)
    std::string md5;    // "right": the served bytes' MD5
    const char* fails;  // the Java answer that fails: "copy", "patch", "install" or ""
    float freeMB;       // below 0: the data folder's
    bool leftover;      // a right "download.apk" from an earlier run is there
    Outcome out;
};

class UpdateRuns : public UpdateFixture {};

TEST_F(UpdateRuns, TableOfRuns) {
    const std::string ok = "/dl/ok/5000/pkg.apk", patch = "/dl/ok/5000/pkg.patch";
    const std::string flaky = "/dl/flaky/5000/26", broken = "/dl/flaky/5000/1000";
    const std::string ftp = "ftp://127.0.0.1:" + std::to_string(peer().port()) + ok;
    const std::string other = "0123456789abcdef0123456789abcdef", upper = "046B3239EAADE30920069F171518D956";
    const RunRow runs[] = {
        {"whole package", ok, nullptr, "right", "", -1, false, {1, -1, -1, 2, 0, true}},
        {"patch", ok, patch.c_str(), "right", "", -1, false, {1, -1, -1, 0, 3, true}},
        {"patch failed", ok, patch.c_str(), "right", "patch", -1, false, {1, -1, 5, 2, 3, true}},
        {"old package not copyable", ok, patch.c_str(), "right", "copy", -1, false, {1, -1, -1, 2, 0, true}},
        {"no patch address", ok, "", "right", "", -1, false, {1, -1, -1, 2, 0, true}},
        {"patch missing on the server",
         ok,
         "/dl/status/404",
         "right",
         "",
         -1,
         false,
         {1, -1, -1, 2, 1, true}},
        {"flaky download", flaky, nullptr, "right", "", -1, false, {1, -1, 6, 28, 0, true}},
        {"fourth failed run", broken, nullptr, "right", "", -1, false, {0, 0, 6, 104, 0, false}},
        {"not enough storage", ok, nullptr, "right", "", 0.001f, false, {0, 1, -1, 1, 0, false}},
        {"wrong MD5", ok, nullptr, other, "", -1, false, {0, 3, -1, 2, 0, false}},
        {"MD5 in capitals", ok, nullptr, upper, "", -1, false, {0, 3, -1, 2, 0, false}},
        {"installer refuses", ok, nullptr, "right", "install", -1, false, {1, 3, -1, 2, 0, false}},
        {"leftover package", ok, nullptr, "right", "", -1, true, {1, -1, -1, 0, 0, true}},
        {"leftover of another offer", ok, nullptr, other, "", -1, true, {0, 3, -1, 2, 0, false}},
        {"ftp address", ftp, nullptr, "right", "", -1, false, {0, 0, 6, 0, 0, false}},
        {"ftp patch address", ok, ftp.c_str(), "right", "", -1, false, {1, -1, -1, 2, 0, true}},
    };
    for (const RunRow& run : runs) {
        SCOPED_TRACE(run.what);
        peer().reset();
        notices.clear();
        std::filesystem::remove_all(data.path() + "/common");
        eng::UserDefault& settings = eng::UserDefault::getInstance();
        const std::string fails = run.fails;
        settings.setStringForKey(jside::DesktopJavaSide::kCopyResult,
                                 fails == "copy" ? "failure" : "success");
        settings.setStringForKey(jside::DesktopJavaSide::kPatchResult,
                                 fails == "patch" ? "failure" : "success");
        settings.setStringForKey(jside::DesktopJavaSide::kInstallResult,
                                 fails == "install" ? "failure" : "success");
        java->freeMB = run.freeMB;
        java->calls.clear();
        if (run.leftover) {
            std::filesystem::create_directories(directory());
            std::ofstream(directory() + updatefiles::kPackage, std::ios::binary) << served(kSize);
        }
        const auto where = [this](const std::string& path) {
            return path.empty() || path.find("://") != std::string::npos ? path : address(path);
        };
        const std::string diff = run.diff ? run.diff : "";
        CUpdateLayer* layer = open(false, run.diff != nullptr, where(run.self), where(diff),
                                   run.md5 == "right" ? kRightMd5 : run.md5);
        ASSERT_NE(layer, nullptr);
        layer->onDownloadClicked(layer->downloadButton());
        ASSERT_TRUE(settle(layer));
        steps(2);

        const Outcome& out = run.out;
        EXPECT_EQ(java->count("initallApk"), out.installs);
        EXPECT_EQ(dialogText(layer), out.dialogKind < 0 ? "" : kindText(out.dialogKind));
        for (int kind : {4, 5, 6})
            EXPECT_EQ(sawNotice(kind), kind == out.noticeKind) << "notice kind " << kind;
        const auto local = [](const std::string& p) { return p.find("://") == std::string::npos; };
        if (local(run.self)) {
            EXPECT_EQ(hits(run.self), out.selfHits);
        }
        if (!diff.empty() && local(diff)) {
            EXPECT_EQ(hits(diff), out.diffHits);
        }
        if (out.kept && out.dialogKind < 0) {
            EXPECT_EQ(readFile(directory() + updatefiles::kPackage), served(kSize));
            EXPECT_NE(java->desktop.requests().back().find("initallApk " + directory() + "download.apk"),
                      std::string::npos);
        }
        EXPECT_EQ(updatefiles::exists(directory() + updatefiles::kPackage), out.kept);
        // A refused package goes with its download; no byte comes before the storage check.
        if (out.dialogKind == 3 || out.dialogKind == 1) {
            EXPECT_FALSE(updatefiles::exists(directory() + updatefiles::kPackageTemp));
        }
        // The patch's files never outlive the patch.
        EXPECT_FALSE(updatefiles::exists(directory() + updatefiles::kPatch));
        EXPECT_FALSE(updatefiles::exists(directory() + updatefiles::kOldPackage));
        EXPECT_EQ(java->offMainThread, 0);
        EXPECT_EQ(host->cancels, 0);
        if (run.self.rfind("ftp", 0) == 0) {
            EXPECT_EQ(peer().requests(), "{\"requests\": []}");
        }

        if (InfoDialog* d = dialogOn(layer)) d->CloseLayer();
        layer->CloseLayer();
        steps(30);
        EXPECT_TRUE(host->getStack().empty());
    }
}

}  // namespace
}  // namespace updatetest
