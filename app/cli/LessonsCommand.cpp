/*
 * Takes each lesson's claim on the given photograph, prints it under the lesson's number, and goes
 * on to the next lesson even when a claim fails or throws.
 */
#include "cli/LessonsCommand.h"

#include <QTextStream>
#include <cstdio>
#include <exception>

#include "core/lessons/Lessons.h"

int RunLessonsCheck(const QString& photograph)
{
    QTextStream out(stdout), err(stderr);
    int failed = 0;
    bool unmade = false;
    for (std::size_t i = 0; i < Lessons().size(); ++i) {
        const TLesson& lesson = Lessons()[i];
        try {
            const TLessonClaim claim = lesson.claim(photograph);
            out << i + 1 << ". " << lesson.title << ": " << (claim.holds ? "holds" : "DOES NOT HOLD") << ": "
                << claim.text << '\n';
            if (!claim.holds) {
                ++failed;
                err << "lesson " << i + 1 << " (" << lesson.id << "): the measurement does not bear it out\n";
            }
        } catch (const std::exception& error) {
            out << i + 1 << ". " << lesson.title << ": not made\n";
            out.flush();
            err << "lesson " << i + 1 << " (" << lesson.id << "): " << error.what() << '\n';
            unmade = true;
        }
    }
    // A signal that could not be made outranks a measurement that fails: with one of each the code
    // is 2, not 1.
    return unmade ? 2 : failed == 0 ? 0 : 1;
}
