#ifndef TESTS_SIMHOST_RUNNERKIT_HPP
#define TESTS_SIMHOST_RUNNERKIT_HPP

// Runs the built runner, build/bin/tiling-host, on small scenes written to a temporary folder, as a person
// runs it from a shell.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace runnerkit {

struct RunResult {
    int exitCode = -1; // -1 when the runner did not exit by itself (a signal ended it)
    std::string out;
};

inline std::string RunnerPath() {
    return std::string(LUMRA_BUILD_DIR) + "/bin/tiling-host";
}

// The exit code of a command run by the shell; the shell reports a child ended by a signal as 128 + the
// signal, and that is -1 here.
inline int ExitCode(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) < 128 ? WEXITSTATUS(status) : -1;
}

// Runs the runner with the arguments; standard error goes to `errFile`.
inline RunResult Runner(const std::string& args, const std::string& errFile) {
    const std::string command = RunnerPath() + " " + args + " 2>" + errFile;
    RunResult run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::array<char, 4096> buffer{};
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.out.append(buffer.data(), n);
    run.exitCode = ExitCode(pclose(pipe));
    return run;
}

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh temporary folder per test for scenes, reports and the runner's standard error.
class RunnerFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/lumra-runner-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf " + dir).c_str()); }
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir + "/" + name) << text;
        return dir + "/" + name;
    }
    // Runs the runner on a scene; its standard error is read with Err().
    RunResult Run(const std::string& args) { return Runner(args, dir + "/err"); }
    std::string Err() const { return ReadAll(dir + "/err"); }
    std::string dir;
};

} // namespace runnerkit

#endif
