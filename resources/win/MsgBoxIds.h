// Item numbers of the "MsgBox" dialog template, shared by the resource script and the box procedure.
#pragma once

#define MSGBOX_BUTTON_OK 1
#define MSGBOX_BUTTON_CANCEL 2
#define MSGBOX_TEXT 10
