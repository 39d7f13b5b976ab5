#pragma once

class AppContext;
class QDialog;

// "About": the program's name and version, the Qt it runs on, the backend address in use, and the
// licences of what it ships. Support asks for these first, so they are plain text that can be selected
// and copied. The caller shows it (Dialogs::ask), which takes it over.
QDialog* aboutBox(AppContext& context);
