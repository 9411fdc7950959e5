#ifndef SIM_SCENE_HPP
#define SIM_SCENE_HPP

// Scenes: a project and a script of user actions, read from JSON (the runner's input). A scene that cannot
// be read, or that names an unknown element, id or field, is refused with one line that names the file
// and the place, before anything runs.

#include "sim/host/Answers.hpp"
#include "sim/project/Project.hpp"

#include "picojson.h"

#include <string>
#include <sys/stat.h>
#include <vector>

namespace sim {

class SimHost;

struct SceneStep {
    int number = 0;                 // from 1, in script order
    std::string place;              // "script[3]", for messages
    std::string action;             // menu, select, edit, create, delete, notify, projectEvent
    std::string menuText;           // menu: the item's text, or empty when given by position
    int menuPosition = 0;           // menu: 1 to 4 when given by position
    std::vector<Answer> answers;
    std::vector<std::string> ids;   // select, delete
    std::string id;                 // edit, notify
    picojson::object fields;        // edit: the fields to set; create: the new element
    Int32 code = 0;                 // notify, projectEvent
};

struct Scene {
    std::string file;
    std::vector<std::string> libraries;
    std::vector<Story> stories;
    std::vector<picojson::object> elements; // as written; checked when read
    std::vector<Composite> composites;
    std::vector<SceneStep> script;
};

// Reads and checks a scene. On failure `error` is one line: "FILE: PLACE: reason". `file`, when given, is
// the file that was read, as its descriptor showed it.
bool LoadScene(const std::string& path, Scene* scene, std::string* error, struct stat* file = nullptr);
bool ParseScene(const std::string& text, const std::string& name, Scene* scene, std::string* error);

// Opens the scene's project in the host: stories, composites, library folders (looked up in
// `addonFolder`, beside the add-on file) and elements.
bool OpenSceneProject(const Scene& scene, SimHost& host, const std::string& addonFolder, std::string* error);

// Makes an element from its scene description (checked). `place` names it in messages.
bool MakeElement(const picojson::object& description, Project& project, const std::string& place, Element* element,
                 std::string* error);
// Changes an element's fields as a user would (checked); the type cannot change.
bool EditElement(Element& element, const picojson::object& fields, Project& project, const std::string& place,
                 std::string* error);

const char* ElementTypeText(API_ElemTypeID type);

} // namespace sim

#endif
