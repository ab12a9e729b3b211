// The program's command line: --render and its options, --help, --version.
#pragma once

// True when the program was started with arguments; then it runs
// RunRenderCommand instead of opening the window.
bool HasCommandLine(int argc, char* argv[]);

// Parses the arguments of the running QCoreApplication and renders the
// demo into files. Returns the exit code: 0 done, 1 the demo failed (its
// message on stderr, as the window would show it), 2 bad arguments.
int RunRenderCommand();
