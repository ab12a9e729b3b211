// The window's controls, found as a user's tools find them: by object name,
// which is each control's field name in TForm1. A control that is missing,
// named twice or of another type fails the test at once.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <stdexcept>
#include <string>

#include "views/ImageView.h"
#include "UnitMain_KEP.h"
#include "prompts/Prompts.h"

namespace FormControls {

// dynamic_cast: it needs no meta-object, so any control type can be asked for.
template <class Control>
Control* Find(const TForm1& form, const char* name)
{
    // The search goes through every level of children, so a button deep inside the client area is
    // found as well as a top-level one. It asks for plain QObject, not for Control, so that
    // widgets and actions alike are counted and a second object of the same name shows up even if
    // its type differs.
    const QList<QObject*> found = form.findChildren<QObject*>(QString::fromLatin1(name));
    // A null result stands for all three failures: no object, several objects, or a single one
    // that is not a Control. The count is tested first, since front() on an empty list is not
    // allowed.
    auto* control = found.size() == 1 ? dynamic_cast<Control*>(found.front()) : nullptr;
    if (!control) {
        // With no match for ESize this reads: the window has 0 object(s) named "ESize", not one. A
        // count of 1 can only get here through a failed cast, hence the other ending.
        const std::string what = "the window has " + std::to_string(found.size()) + " object(s) named \"" + name +
                                 "\"" + (found.size() == 1 ? ", of another type" : ", not one");
        // ADD_FAILURE records the failure but lets execution continue, so the throw below is what
        // keeps a null pointer from the caller.
        ADD_FAILURE() << what;
        throw std::logic_error(what);  // the test cannot go on without it
    }
    // Never null here, which is why the tests dereference it unchecked. The form keeps ownership:
    // callers must not delete the control or use it after the form is gone.
    return control;
}

}  // namespace FormControls

// Each accessor searches afresh on every call and caches nothing. The string has to match the
// control's object name exactly; a typing error compiles and shows only when a test calls the
// accessor.
inline QPushButton* But1DFFT(const TForm1& form) { return FormControls::Find<QPushButton>(form, "But1DFFT"); }
inline QPushButton* But2DFFT(const TForm1& form) { return FormControls::Find<QPushButton>(form, "But2DFFT"); }
inline QPushButton* BVobix(const TForm1& form) { return FormControls::Find<QPushButton>(form, "BVobix"); }
inline TImageView* Image1(const TForm1& form) { return FormControls::Find<TImageView>(form, "Image1"); }
inline TImageView* Image2(const TForm1& form) { return FormControls::Find<TImageView>(form, "Image2"); }
inline QCheckBox* CBReorder(const TForm1& form) { return FormControls::Find<QCheckBox>(form, "CBReorder"); }
inline QCheckBox* CBInvFFT(const TForm1& form) { return FormControls::Find<QCheckBox>(form, "CBInvFFT"); }
inline QRadioButton* RBModule(const TForm1& form) { return FormControls::Find<QRadioButton>(form, "RBModule"); }
inline QRadioButton* RBPhase(const TForm1& form) { return FormControls::Find<QRadioButton>(form, "RBPhase"); }
inline QRadioButton* RBReal(const TForm1& form) { return FormControls::Find<QRadioButton>(form, "RBReal"); }
inline QRadioButton* RBImag(const TForm1& form) { return FormControls::Find<QRadioButton>(form, "RBImag"); }
inline QLabel* Label1(const TForm1& form) { return FormControls::Find<QLabel>(form, "Label1"); }
inline QLabel* Label2(const TForm1& form) { return FormControls::Find<QLabel>(form, "Label2"); }
inline QLabel* Label3(const TForm1& form) { return FormControls::Find<QLabel>(form, "Label3"); }
inline QLabel* Label4(const TForm1& form) { return FormControls::Find<QLabel>(form, "Label4"); }
inline QLabel* Label5(const TForm1& form) { return FormControls::Find<QLabel>(form, "Label5"); }
inline QLabel* Label6(const TForm1& form) { return FormControls::Find<QLabel>(form, "Label6"); }
// Tests type the size as text: 8 is accepted, while 300 makes a run end in an error box.
inline QLineEdit* ESize(const TForm1& form) { return FormControls::Find<QLineEdit>(form, "ESize"); }
inline QLabel* LDemoMode(const TForm1& form) { return FormControls::Find<QLabel>(form, "LDemoMode"); }

inline QMenuBar* MainMenu(const TForm1& form) { return FormControls::Find<QMenuBar>(form, "MainMenu"); }
// Any widget passes a cast to QWidget, so this accessor checks the name but hardly the type.
inline QWidget* ClientArea(const TForm1& form) { return FormControls::Find<QWidget>(form, "ClientArea"); }
// Not interchangeable with LStatus: the hint about a missing photograph is read from this bar's
// currentMessage(), the readout and the export result from the label's text.
inline QStatusBar* StatusLine(const TForm1& form) { return FormControls::Find<QStatusBar>(form, "StatusLine"); }
inline QLabel* LStatus(const TForm1& form) { return FormControls::Find<QLabel>(form, "LStatus"); }
inline QLabel* LBusy(const TForm1& form) { return FormControls::Find<QLabel>(form, "LBusy"); }
inline QProgressBar* PBusy(const TForm1& form) { return FormControls::Find<QProgressBar>(form, "PBusy"); }
inline QAction* ActOpenPicture(const TForm1& form) { return FormControls::Find<QAction>(form, "ActOpenPicture"); }
inline QAction* ActTestPhotograph(const TForm1& form)
{
    return FormControls::Find<QAction>(form, "ActTestPhotograph");
}
inline QAction* ActSaveInput(const TForm1& form) { return FormControls::Find<QAction>(form, "ActSaveInput"); }
inline QAction* ActSaveOutput(const TForm1& form) { return FormControls::Find<QAction>(form, "ActSaveOutput"); }
inline QAction* ActQuit(const TForm1& form) { return FormControls::Find<QAction>(form, "ActQuit"); }
inline QAction* ActLogScale(const TForm1& form) { return FormControls::Find<QAction>(form, "ActLogScale"); }
inline QAction* ActAbout(const TForm1& form) { return FormControls::Find<QAction>(form, "ActAbout"); }
// Fit and 1:1 are checkable, yet both can be unchecked: at scale 2 neither applies.
inline QAction* ActZoomFit(const TForm1& form) { return FormControls::Find<QAction>(form, "ActZoomFit"); }
inline QAction* ActZoom100(const TForm1& form) { return FormControls::Find<QAction>(form, "ActZoom100"); }
inline QAction* ActZoomIn(const TForm1& form) { return FormControls::Find<QAction>(form, "ActZoomIn"); }
inline QAction* ActZoomOut(const TForm1& form) { return FormControls::Find<QAction>(form, "ActZoomOut"); }
// Actions without an accessor, such as ActSmoothFit, are fetched with FormControls::Find directly.
inline QAction* ActExportData(const TForm1& form) { return FormControls::Find<QAction>(form, "ActExportData"); }
