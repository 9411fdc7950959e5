// The dialog library forwards every dialog to the host that loaded the add-on: the host stands for the
// user. Without a host nobody can answer, so every alert is closed and every dialog cancelled.

#include "DG.hpp"

namespace {

DG::Host* gHost = nullptr;

} // namespace

namespace DG {

void SetHost(Host* host) {
    gHost = host;
}

} // namespace DG

short DGAlert(Int32 alertType, const GS::UniString& title, const GS::UniString& mainText,
              const GS::UniString& secondaryText, const GS::UniString& button1, const GS::UniString& button2,
              const GS::UniString& button3) {
    if (gHost == nullptr)
        return 0;
    return gHost->Alert(alertType, title, mainText, secondaryText, button1, button2, button3);
}

short DGModalDialog(GSResModule dialResModule, short resID, GSResModule /*dialIconResModule*/,
                    DGDialCallBack /*callback*/, Int64 /*userData*/) {
    if (gHost == nullptr)
        return DG_CANCEL;
    return gHost->ModalDialog(dialResModule, resID);
}

void DGResetDialogRectangles() {
    if (gHost != nullptr)
        gHost->ResetDialogRectangles();
}
