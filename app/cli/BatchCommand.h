// --batch DIR: the run of the other options on every picture of a folder,
// several at once, each into a folder of its own with its recipe.json. A
// picture that fails is named in a summary at the end and does not stop
// the others.
#pragma once

#include <QCommandLineParser>
#include <QString>

#include "cli/RenderOptions.h"

struct TBatchRequest {
    TRenderRequest run;  // what each picture's run asks for; its folder holds the pictures' folders
    QString folder;      // the pictures' folder
    int jobs = 0;        // pictures run at once; 0: a picture per core the program may use
};

// Checks the batch's options and folders and completes `batch`; the usage
// error, or empty.
QString ReadBatchOptions(const QCommandLineParser& parser, const TRenderOptions& options, TBatchRequest& batch);

// Runs the batch; progress on stderr (a line per picture, or a bar on a
// terminal), then the failures. Returns 1 when any picture failed, else 0.
int RunBatch(const TBatchRequest& batch);

// The processor cores the program may use.
int UsableCores();
