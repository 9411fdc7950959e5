// The runner plays the library-load example: the menu load, then the silent reload on the project event,
// and reports the messages, the update check's failure lines and the library global object's parameters.

#include "StderrCapture.hpp"

#include "picojson.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Routes update-check requests to the loopback interface during static initialization, before the
// runner process is started.
const bool kLoopbackOnly = (testkit::KeepRequestsOnLoopback(), true);

// Runs the host's runner on a scene and returns its JSON report. The temporary file is created and
// closed first, so the runner writes into a name that is already reserved. The runner's own output
// is discarded, and the file is removed once it has been read. Any failure returns an empty
// object, which the caller's ASSERT_FALSE stops on.
picojson::object RunExample(const std::string& scene) {
    char reportPath[] = "/tmp/lumra-runner-XXXXXX";
    int fd = mkstemp(reportPath);
    if (fd < 0)
        return {};
    close(fd);
    std::string command = std::string(LUMRA_BUILD_DIR) + "/bin/tiling-host run " + scene +
                          " --quiet --json " + reportPath + " > /dev/null 2>&1";
    int status = std::system(command.c_str());
    std::ifstream in(reportPath);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(reportPath);
    EXPECT_EQ(status, 0) << command;
    picojson::value report;
    std::string error = picojson::parse(report, text.str());
    if (!error.empty() || !report.is<picojson::object>()) {
        ADD_FAILURE() << "no report: " << error;
        return {};
    }
    return report.get<picojson::object>();
}

TEST(LibraryRunner, ReportsTheLoadsOfTheExample) {
    picojson::object report = RunExample(std::string(LUMRA_SOURCE_DIR) + "/examples/library-load.json");
    ASSERT_FALSE(report.empty());

    std::vector<std::string> reports;
    for (const auto& v : report["journal"].get<picojson::array>()) {
        const auto& e = v.get<picojson::object>();
        if (e.at("kind").get<std::string>() == "report")
            reports.push_back(e.at("text").get<std::string>());
    }
    EXPECT_EQ(reports, std::vector<std::string>{"Tiling library loaded successfully!"})
        << "the reload is silent";

    const auto& err = report["stderr"].get<picojson::array>();
    // Two loads run (the menu load and the silent reload), and each one writes one failure line.
    ASSERT_EQ(err.size(), 2u) << "one failed update check per load";
    // rfind with position 0 checks only whether the line starts with the prefix, so any curl error
    // text after it is accepted.
    for (const auto& line : err)
        EXPECT_EQ(line.get<std::string>().rfind("curl_easy_perform() failed: ", 0), 0u);

    const auto& globals = report["libraryGlobals"].get<picojson::array>();
    ASSERT_EQ(globals.size(), 1u);
    const auto& global = globals[0].get<picojson::object>();
    EXPECT_EQ(global.at("guid").get<std::string>(), "{2DCAFC99-093C-4B1E-9894-B68B8BC6DA02}");
    // Only the silent reload runs the script, so exactly one run is expected.
    EXPECT_EQ(global.at("scriptRuns").get<double>(), 1.0);
    const auto& params = global.at("params").get<picojson::object>();
    // 2 and the ENG flag are the values the international build writes.
    EXPECT_EQ(params.at("iUi_Language").get<double>(), 2.0);
    EXPECT_EQ(params.at("ui_Language_ENG").get<double>(), 1.0);
    EXPECT_EQ(params.at("ui_Language_HUN").get<double>(), 0.0);
    EXPECT_EQ(params.at("ui_Language_GER").get<double>(), 0.0);
}

} // namespace
