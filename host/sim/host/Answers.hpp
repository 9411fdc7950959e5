#ifndef SIM_ANSWERS_HPP
#define SIM_ANSWERS_HPP

// The user's answers to the interactive calls of the add-on (settings dialogs, point inputs, alerts,
// dialogs), queued in the order the calls will come. A call with no answer left is cancelled.

#include "sim/project/Parameters.hpp"

#include "api/APITypes.hpp"

#include "picojson.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct Answer {
    std::string dialog;                            // "settings", "objectSettings", "point", "alert", "about"
    bool ok = true;                                // settings dialogs: false cancels
    std::string part;                              // settings dialogs: another library part, by unique ID
    std::map<std::string, picojson::value> params; // settings dialogs: parameter values to set
    std::vector<API_Coord> cursor;                 // point input: where the feedback is called first
    std::optional<API_Coord> click;                // point input: the clicked point
    bool cancel = false;                           // point input: the user cancels
    int button = 0;                                // alert: 1, 2 or 3 (0 closes it)
};

class AnswerQueue {
public:
    void Push(Answer a) { queue.push_back(std::move(a)); }
    // The next answer when it is for `dialog`; an answer for another kind of call stays queued,
    // and this call is cancelled (the journal says so).
    std::optional<Answer> Take(const std::string& dialog);
    bool Empty() const { return queue.empty(); }
    std::size_t Size() const { return queue.size(); }
    void Clear() { queue.clear(); }

private:
    std::deque<Answer> queue;
};

// No array answer may hold more values than this, counted as the host stores it: every row filled up
// to the longest one.
constexpr std::size_t kMaxArrayAnswerValues = 1000000;

// The number of values an array answer takes once its rows are filled up to the longest (a value that is
// not a row is a row of one); saturates instead of wrapping.
std::size_t ArrayAnswerValues(const picojson::array& rows);

// Sets the parameter values the user typed into a settings dialog; names the list does not have are ignored.
// An array answer larger than kMaxArrayAnswerValues leaves its parameter as it was: its name is returned.
std::vector<std::string> ApplyAnswerParams(ParamList& params,
                                           const std::map<std::string, picojson::value>& values);

} // namespace sim

#endif
