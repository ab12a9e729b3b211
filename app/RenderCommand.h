// The program's command line: --render and its options, --help, --version.
#pragma once

#include <QString>
#include <memory>

#include "core/DemoCore.h"

// What --annotate leaves to draw: the finished demo and its folder.
// annotated.png draws text, which needs a QGuiApplication; one made before
// the run would change the resolution written into the other pictures, so it
// is drawn afterwards (WriteAnnotation).
struct TPendingAnnotation {
    std::unique_ptr<TDemoCore> demo;
    QString folder;
    TColourMap colourMap = TColourMap::Grey;
};

// The picture to open when the program was started with one argument that
// is not an option (`FFT_Demo_KEP FILE`); empty otherwise.
QString PictureArgument(int argc, char* argv[]);

// True when the program was started with other arguments; then it runs
// RunRenderCommand instead of opening the window.
bool HasCommandLine(int argc, char* argv[]);

// Parses the arguments (those the running QCoreApplication was given, as
// argc and argv) and renders the demo into files. Returns the exit code:
// 0 done, 1 the demo failed or its files could not be written (the message
// on stderr, as the window would show it), 2 bad arguments.
// With --annotate and success, `annotation` takes the demo.
int RunRenderCommand(int argc, char* argv[], TPendingAnnotation* annotation = nullptr);

// Writes the folder's annotated.png; needs a QGuiApplication. Returns the
// exit code as RunRenderCommand does (1 when it cannot be written).
int WriteAnnotation(const TPendingAnnotation& annotation);
