// The benchmark program run again as a child with one more environment variable set, for
// what must be measured in a fresh process (start-up, a step's peak memory).
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace tarvex::bench {

inline std::string self() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

// Runs the benchmark program again with one more variable set: its output and wall time.
struct Child {
  std::string out;
  double seconds = 0;
};

inline Child runChild(const std::string& variable) {
  int pipefd[2];
  if (::pipe(pipefd) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipefd[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipefd[0]);
  std::vector<std::string> env{variable};
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string name = "tarvex_bench";
  char* argv[] = {name.data(), nullptr};
  const std::string exe = self();
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (::posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data()) != 0) throw std::runtime_error("spawn");
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipefd[1]);
  Child child;
  char buf[256];
  for (ssize_t n; (n = ::read(pipefd[0], buf, sizeof buf)) > 0;) child.out.append(buf, static_cast<std::size_t>(n));
  ::close(pipefd[0]);
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("the child failed: " + variable);
  child.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return child;
}

}  // namespace tarvex::bench
