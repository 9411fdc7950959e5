#ifndef DG_DG_HPP
#define DG_DG_HPP

// The host's dialog library. The host that loads the add-on answers every dialog: it installs a
// DGHost whose calls stand for the user's answers.

#include "gs/GSRoot.hpp"

constexpr Int32 DG_ERROR = -2;
constexpr Int32 DG_WARNING = -2;
constexpr Int32 DG_INFORMATION = -1;

constexpr short DG_OK = 1;
constexpr short DG_CANCEL = 2;

using DGDialCallBack = short (*)(short message, short dialId, short item, Int64 userData, Int64 msgData);

// Shows an alert with up to three buttons; answers the number of the button pressed (1 to 3),
// or 0 when the alert was closed otherwise.
short DGAlert(Int32 alertType, const GS::UniString& title, const GS::UniString& mainText,
              const GS::UniString& secondaryText, const GS::UniString& button1, const GS::UniString& button2,
              const GS::UniString& button3);

// Shows the modal dialog `resID` of the resource module; answers the item that closed it.
short DGModalDialog(GSResModule dialResModule, short resID, GSResModule dialIconResModule,
                    DGDialCallBack callback, Int64 userData);

void DGResetDialogRectangles();

namespace DG {

// What the host answers for the dialog library's calls.
class Host {
public:
    virtual ~Host() = default;
    virtual short Alert(Int32 alertType, const GS::UniString& title, const GS::UniString& mainText,
                        const GS::UniString& secondaryText, const GS::UniString& button1,
                        const GS::UniString& button2, const GS::UniString& button3) = 0;
    virtual short ModalDialog(GSResModule module, short resID) = 0;
    virtual void ResetDialogRectangles() = 0;
};

// Installs the host's answers (null: every alert and dialog is cancelled).
void SetHost(Host* host);

} // namespace DG

#endif
