#include "Answers.hpp"

#include <algorithm>

namespace sim {

namespace {

// Rows of unequal length are filled up with 0 to the longest, so that every row starts where
// dim2 says it does.
std::vector<double> ArrayAnswer(const picojson::array& rows, Int32* dim1, Int32* dim2) {
    std::vector<picojson::array> cellRows;
    std::size_t width = 0;
    for (const auto& row : rows) {
        cellRows.push_back(row.is<picojson::array>() ? row.get<picojson::array>() : picojson::array{row});
        width = std::max(width, cellRows.back().size());
    }
    std::vector<double> flat;
    for (const auto& cells : cellRows) {
        for (const auto& v : cells)
            flat.push_back(v.is<double>() ? v.get<double>() : 0.0);
        flat.resize(flat.size() + width - cells.size(), 0.0);
    }
    *dim1 = static_cast<Int32>(cellRows.size());
    *dim2 = static_cast<Int32>(width);
    return flat;
}

} // namespace

// Sets the parameter values the user typed into the dialog; names the object does not have are ignored.
void ApplyAnswerParams(ParamList& params, const std::map<std::string, picojson::value>& values) {
    for (const auto& [name, value] : values) {
        Param* p = FindParam(params, name);
        if (p == nullptr)
            continue;
        if (value.is<double>())
            p->real = value.get<double>();
        else if (value.is<bool>())
            p->real = value.get<bool>() ? 1.0 : 0.0;
        else if (value.is<std::string>())
            p->text = value.get<std::string>();
        else if (value.is<picojson::array>() && p->isArray)
            p->values = ArrayAnswer(value.get<picojson::array>(), &p->dim1, &p->dim2);
    }
}

std::optional<Answer> AnswerQueue::Take(const std::string& dialog) {
    if (queue.empty() || queue.front().dialog != dialog)
        return std::nullopt;
    Answer a = std::move(queue.front());
    queue.pop_front();
    return a;
}

} // namespace sim
