/*
 * Runs add-on code against a simulated host the way the host itself would. Notify builds an
 * element notification, records it in the host's journal as a "notify" entry and hands it to
 * HandleElementEvent inside a notification. DuringNotification later reads that same journal to
 * collect what the add-on did between one such entry and the next. PlayOn turns JSON script text
 * into a scene and plays its steps in order.
 */
#include "ObserverTestSupport.hpp"

#include "TilingCommands.hpp"

#include "sim/scene/Scene.hpp"

namespace observertest {

GSErrCode Notify(sim::SimHost& host, const API_Guid& element, Int32 code) {
    API_NotifyElementType notification{};
    notification.notifID = code;
    notification.elemHead.guid = element;
    // When the guid names no element, the header keeps only the guid and the journal records the
    // id as "?".
    const sim::Element* e = host.GetProject().Find(element);
    if (e != nullptr)
        notification.elemHead = e->record.header;
    // Written as the host writes its own notifications, so that DuringNotification finds it.
    sim::JournalEntry& entry = host.GetJournal().Add("notify");
    entry.fields["id"] = sim::JsonText(e != nullptr ? e->id : "?");
    entry.fields["code"] = sim::JsonNumber(code);
    GSErrCode err = NoError;
    // The handler's result is caught from inside the lambda, so the caller gets whatever
    // HandleElementEvent returned.
    InNotification(host, [&] { err = HandleElementEvent(&notification); });
    return err;
}

namespace {

// Gives "kind:id" for an entry with one id; otherwise the "ids" array joined with "+", as in
// "deleted:a+b", or just "kind:" when the entry has neither.
std::string EntryText(const sim::JournalEntry& entry) {
    if (entry.Has("id"))
        return entry.kind + ":" + entry.Text("id");
    std::string ids;
    if (entry.Has("ids"))
        for (const auto& id : entry.fields.at("ids").get<picojson::array>())
            ids += (ids.empty() ? "" : "+") + id.get<std::string>();
    return entry.kind + ":" + ids;
}

} // namespace

std::vector<std::string> DuringNotification(sim::Journal& journal, const std::string& id, Int32 code,
                                            const std::vector<std::string>& kinds) {
    std::vector<std::string> texts;
    bool inside = false;
    for (const auto& entry : journal.Entries()) {
        if (entry.kind == "notify") {
            // Only the first matching notification's window is collected: the next "notify" entry
            // of any element ends the scan, while a non-matching one before it merely keeps
            // `inside` false.
            if (inside)
                break;
            inside = entry.Text("id") == id && static_cast<Int32>(entry.Number("code")) == code;
            continue;
        }
        if (inside && std::find(kinds.begin(), kinds.end(), entry.kind) != kinds.end())
            texts.push_back(EntryText(entry));
    }
    return texts;
}

void PlayOn(sim::SimHost& host, const std::string& scriptJson) {
    sim::Scene scene;
    std::string error;
    // The step array is wrapped as the "script" member of an object so that the scene parser reads
    // it as a script.
    if (!sim::ParseScene("{\"script\": " + scriptJson + "}", "script", &scene, &error)) {
        ADD_FAILURE() << error;
        return;
    }
    // A failing step is reported as a test failure, but the steps after it still play.
    for (const auto& step : scene.script)
        if (!sim::PlayStep(host, step, &error))
            ADD_FAILURE() << error;
}

} // namespace observertest
