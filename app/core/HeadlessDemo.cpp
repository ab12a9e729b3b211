/*
 * Creates the surfaces on construction, so they exist before any run.
 */
#include "core/HeadlessDemo.h"

THeadlessDemo::THeadlessDemo()
{
    CreateSurfaces();
}
