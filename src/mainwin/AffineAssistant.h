#pragma once
// The affine-map assistant (command 57) as a step machine over its table: each execution handles
// the step reached (help lines, the image-point check, the mapping), then either asks for the
// next input or finishes with the result or error page. The pages are reached through the
// executor's host, so the machine runs without widgets in tests.
#include "mainwin/CommandExecutor.h"

namespace planora {

// The input kind of the assistant's step (tens digit: the kind of map, units: the step); 0 when
// the step has no entry (the assistant is finished).
[[nodiscard]] int AffineAssistantInputKind(int step);

// Whether the step makes its mapping from what a page gave, with no object picked (the matrix
// kind's six terms): its execution checks no inputs.
[[nodiscard]] bool AffineAssistantStepWithoutInputs(int step);

// Runs the step Mode().AffinMapSubVers of command 57; false for any other command.
bool ExecuteAffineAssistant(TCommandExecutor& ex, int cmd);

} // namespace planora
