/*
 * Applies the parameter values of a settings answer and hands out queued answers in order. Numbers
 * and booleans go to a parameter's real value and strings to its text. An array goes through
 * SetArrayAnswer, which checks the padded size against kMaxArrayAnswerValues before flattening the
 * rows into one zero-padded rectangle.
 */
#include "sim/host/Answers.hpp"

#include <algorithm>
#include <limits>

namespace sim {

namespace {

std::size_t RowLength(const picojson::value& row) {
    return row.is<picojson::array>() ? row.get<picojson::array>().size() : 1;
}

// Rows of unequal length are filled up with 0 to the longest, so that every row starts where
// dim2 says it does. False, with the parameter unchanged, for an answer beyond the limit.
bool SetArrayAnswer(const picojson::array& rows, Param* p) {
    // The limit is checked before anything is written, so a refused answer leaves dim1, dim2 and
    // values as they were.
    if (ArrayAnswerValues(rows) > kMaxArrayAnswerValues)
        return false;
    std::size_t width = 0;
    for (const auto& row : rows)
        width = std::max(width, RowLength(row));
    std::vector<double> flat;
    flat.reserve(rows.size() * width);
    auto number = [](const picojson::value& v) { return v.is<double>() ? v.get<double>() : 0.0; };
    for (const auto& row : rows) {
        const std::size_t rowStart = flat.size();
        if (row.is<picojson::array>())
            for (const auto& v : row.get<picojson::array>())
                flat.push_back(number(v));
        else
            flat.push_back(number(row));
        // Pads a short row with zeros up to width; a value that is not a number also becomes 0.
        // For example, rows [1,2,3] and 4 with width 3 flatten to 1,2,3,4,0,0.
        flat.resize(rowStart + width, 0.0);
    }
    // Both sizes are at most kMaxArrayAnswerValues, so they fit the record's 32-bit fields.
    p->dim1 = static_cast<Int32>(rows.size());
    p->dim2 = static_cast<Int32>(width);
    p->values = std::move(flat);
    return true;
}

} // namespace

std::size_t ArrayAnswerValues(const picojson::array& rows) {
    std::size_t width = 0;
    for (const auto& row : rows)
        width = std::max(width, RowLength(row));
    // Tests before multiplying: if rows times width would pass the largest size_t, the count
    // saturates at that maximum, which is always above the limit. An empty list, or one of empty
    // rows only, counts 0.
    if (width != 0 && rows.size() > std::numeric_limits<std::size_t>::max() / width)
        return std::numeric_limits<std::size_t>::max();
    return rows.size() * width;
}

std::vector<std::string> ApplyAnswerParams(ParamList& params,
                                           const std::map<std::string, picojson::value>& values) {
    std::vector<std::string> refused;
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
        else if (value.is<picojson::array>() && p->isArray &&
                 !SetArrayAnswer(value.get<picojson::array>(), p))
            refused.push_back(name);
    }
    return refused;
}

std::optional<Answer> AnswerQueue::Take(const std::string& dialog) {
    // Only the front is ever looked at, so an answer for another dialog blocks every answer behind
    // it until a call for its own dialog takes it.
    if (queue.empty() || queue.front().dialog != dialog)
        return std::nullopt;
    Answer a = std::move(queue.front());
    queue.pop_front();
    return a;
}

} // namespace sim
