// One --render run: the demo computed and its results written, as a
// request asks (cli/RenderOptions.h). A batch runs one per picture, several
// at once.
#pragma once

#include <QStringList>

#include "cli/RenderOptions.h"

struct TPendingAnnotation;

// What a run leaves to say: its exit code (0 done, 1 the demo failed or a
// file could not be written, 2 the request cannot be run as it stands) and
// its lines for stderr, errors and notes, as the program prints them.
struct TRunOutcome {
    int exitCode = 0;
    QStringList lines;
};

// Runs the request. With --annotate and success, `annotation` takes the
// demo and its uncommitted files (TPendingAnnotation); without one the
// results are committed at once. With --save-recipe, the recipe is written
// once the results are.
TRunOutcome RunRenderRequest(const TRenderRequest& request, TPendingAnnotation* annotation = nullptr);

// The recipe of the request, with its picture's SHA-256 and the program's version.
struct TRecipe;
TRecipe RequestRecipe(const TRenderRequest& request);

// The lines an error prints: the window's message, and a fixed message's detail.
QStringList ErrorLines(const std::exception& error);

// "FFT_Demo_KEP: <text>"
QString ProgramLine(const QString& text);
