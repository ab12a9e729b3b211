// Where the window tests' QSettings are: a temporary folder of the test
// process, emptied before every test.
#pragma once

#include <QString>

QString TestSettingsFolder();
