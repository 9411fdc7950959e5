#ifndef SIM_SCENEPLAYER_HPP
#define SIM_SCENEPLAYER_HPP

// Plays a scene's script against a started add-on: each step is one user action, with the answers to
// the interactive calls it makes queued beforehand.

#include "sim/scene/Scene.hpp"

#include <string>

namespace sim {

class SimHost;

// Checks that every id the script names exists by then (ids of elements the add-on creates, "tile-N",
// are checked when their step runs).
bool CheckScriptIds(const Scene& scene, std::string* error);

// Checks that every menu step given by text names one of the add-on's commands (their texts in the
// loaded build's language), so that a misnamed item refuses the scene before anything runs.
bool CheckMenuItems(const Scene& scene, const std::vector<std::string>& commands, std::string* error);

// Plays one step. Answers false, with a reason, when the step cannot be carried out.
bool PlayStep(SimHost& host, const SceneStep& step, std::string* error);

// The GUIDs of elements that a change of `guid` changes too (junction clean-up of walls), in creation
// order; the simulated host's wall geometry answers it.
// `before` is the element as it was before an edit, null for a creation or a deletion.
std::vector<API_Guid> ElementsChangedWith(SimHost& host, const API_Guid& guid, const Element* before);

} // namespace sim

#endif
