// File > Open recipe and Save recipe: the run shown, with its filter or the
// periodic noise it removes, to and from a recipe (core/files/RecipeFile.h),
// which the command line replays with the window's bytes.
//
// Opening reads and checks the whole recipe before anything changes, then
// asks the window for its run (runRequested). Saving records a preset as
// the preset, and a mask painted by hand as NAME-mask.npy beside the
// recipe: its exact weights.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "cli/RenderOptions.h"

class QAction;
class QWidget;
class TFilterMode;
class TNoisePanel;
class TPrompts;
class TRunController;

class TRecipeActions : public QObject {
    Q_OBJECT

public:
    // All outlive this object.
    TRecipeActions(QWidget* window, TPrompts* prompts, const TRunController& runs, const TFilterMode& filter,
                   const TNoisePanel& noise);

    QList<QAction*> Actions() const;
    // A recipe is saved of a finished run shown.
    void UpdateActions();

    // Raise EFileError and ERecipeError (or EInvalidGraphicOperation for a
    // run no recipe can make again); then nothing changed or was written.
    void OpenRecipe(const QString& fileName);
    void SaveRecipe(const QString& fileName);

signals:
    // The recipe's run, to show and start; its filter follows once it is shown.
    void runRequested(const TRenderRequest& request);
    void statusMessage(const QString& text);

private:
    // The run shown as the command line would ask for it; `painted` set when
    // its mask must be written beside the recipe.
    TRenderRequest ShownRequest(bool& painted) const;

    TPrompts* FPrompts;
    const TRunController& FRuns;
    const TFilterMode& FFilter;
    const TNoisePanel& FNoise;
    QAction* ActOpenRecipe;
    QAction* ActSaveRecipe;
};
