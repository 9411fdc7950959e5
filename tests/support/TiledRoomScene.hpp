#ifndef TESTS_TILEDROOMSCENE_HPP
#define TESTS_TILEDROOMSCENE_HPP

// A scene whose run is as long as asked: a room of four walls, its four inner sides tiled, then `edits`
// edits moving the south wall's begin point out and back (each edit updates the tiles, reading the walls'
// 3D models again). Its report and debug text grow with every edit.

#include <string>

namespace testkit {

inline std::string TiledRoomScene(int edits) {
    std::string scene = R"({"libraries": ["lumra_Tiling"], "elements": [
      {"id": "south", "type": "wall", "begin": [0, 0], "end": [5, 0]},
      {"id": "east", "type": "wall", "begin": [5, 0], "end": [5, 4]},
      {"id": "north", "type": "wall", "begin": [5, 4], "end": [0, 4]},
      {"id": "west", "type": "wall", "begin": [0, 4], "end": [0, 0]}],
     "script": [{"do": "select", "ids": ["south", "east", "north", "west"]},
      {"do": "menu", "item": "Tile selected items", "answers": [{"dialog": "settings", "ok": true},
        {"dialog": "point", "click": [2.5, 0.6]}, {"dialog": "point", "click": [4.5, 2.0]},
        {"dialog": "point", "click": [2.5, 3.5]}, {"dialog": "point", "click": [0.5, 2.0]},
        {"dialog": "settings", "ok": true}]})";
    for (int i = 0; i < edits; ++i)
        scene += i % 2 == 0 ? R"(, {"do": "edit", "id": "south", "set": {"begin": [-1, 0]}})"
                            : R"(, {"do": "edit", "id": "south", "set": {"begin": [0, 0]}})";
    return scene + "]}";
}

} // namespace testkit

#endif
