/*
 * Parses the arguments after the program's name and runs the editor if the edit option is set,
 * otherwise the game; bad arguments exit with 2.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Run.h"
#include "editor/EditorRun.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::ParseCommandLine(args, error);
  if (!options) {
    std::fprintf(stderr, "brewpop: %s\n%s", error.c_str(), app::Usage().c_str());
    return 2;
  }
  return options->edit.empty() ? app::Run(*options) : editor::RunEditor(*options);
}
