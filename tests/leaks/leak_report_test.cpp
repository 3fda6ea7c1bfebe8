// The leak check's suppressions name only the libraries' own allocations: a
// leak of ours reached through a library's callback is still reported.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct ProbeRun {
  int status = -1;
  std::string output;
};

// The probe as a child, under this process's own sanitizer options.
ProbeRun RunProbe(const std::string& through) {
  ProbeRun run;
  const std::string command = std::string(LEAK_PROBE) + " " + through + " 2>&1";
  std::FILE* out = popen(command.c_str(), "r");
  if (!out) return run;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) run.output.append(buffer, n);
  run.status = pclose(out);
  return run;
}

class LeakReportTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LeakReportTest, APlantedLeakInsideTheCallbackIsReported) {
  const char* options = std::getenv("LSAN_OPTIONS");
  ASSERT_TRUE(options && std::string(options).find("suppressions=") != std::string::npos)
      << "run with the leak check's options of scripts/test.sh";
  const ProbeRun run = RunProbe(GetParam());
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) != 0) << run.output;
  EXPECT_EQ(run.output.find("not dispatched by glib"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Direct leak of 4321 byte(s)"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(" in PlantedLeak "), std::string::npos) << run.output;
  // The library's own leaks in the same run stay suppressed: ours is the only one.
  EXPECT_NE(run.output.find("SUMMARY: AddressSanitizer: 4321 byte(s) leaked in 1 allocation(s)."), std::string::npos)
      << run.output;
}

INSTANTIATE_TEST_SUITE_P(Libraries, LeakReportTest, ::testing::Values("qt", "glib", "sdl"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
