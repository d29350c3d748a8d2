#pragma once
// The feature routines that the ribbon and the menus start, by name.
#include <QString>

#include <functional>
#include <string_view>

namespace vz::shell {

using Routine = std::function<void()>;
// A routine given one text (the address of RUNEXPL).
using RoutineWithText = std::function<void(const QString& argument)>;

// Adds or replaces the routine of a name.
void registerFeature(std::string_view name, Routine routine);
void registerFeature(std::string_view name, RoutineWithText routine);

// Runs the routine of a name (runGuarded: a table error it meets goes on to
// the crash report, a busy index is told and its tables closed).
void runFeature(std::string_view name, const QString& argument = {});
// An action that runs the routine of a name.
Routine featureAction(std::string_view name);
bool hasFeature(std::string_view name);

// Back to the routines the program is built with (tests).
void resetFeatures();

} // namespace vz::shell
