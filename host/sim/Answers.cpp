#include "Answers.hpp"

namespace sim {

std::optional<Answer> AnswerQueue::Take(const std::string& dialog) {
    if (queue.empty() || queue.front().dialog != dialog)
        return std::nullopt;
    Answer a = std::move(queue.front());
    queue.pop_front();
    return a;
}

} // namespace sim
