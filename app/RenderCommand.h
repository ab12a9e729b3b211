// The program's command line: --render and its options, --help, --version.
#pragma once

#include <QString>

// The picture to open when the program was started with one argument that
// is not an option (`FFT_Demo_KEP FILE`); empty otherwise.
QString PictureArgument(int argc, char* argv[]);

// True when the program was started with other arguments; then it runs
// RunRenderCommand instead of opening the window.
bool HasCommandLine(int argc, char* argv[]);

// True when the command line asks for annotated.png, which draws text and
// so needs a QGuiApplication rather than a QCoreApplication.
bool WantsAnnotation(int argc, char* argv[]);

// Parses the arguments (those the running QCoreApplication was given, as
// argc and argv) and renders the demo into files. Returns the exit code:
// 0 done, 1 the demo failed or its files could not be written (the message
// on stderr, as the window would show it), 2 bad arguments.
int RunRenderCommand(int argc, char* argv[]);
