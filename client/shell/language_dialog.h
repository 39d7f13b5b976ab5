#pragma once

class AppContext;
class QDialog;

// "Language": English or Hindi, each written in its own script so that a reader of either finds
// it. Save writes the choice (ui/language), which the program takes at its next start: the pages
// already open keep their texts. The caller shows it (Dialogs::ask), which takes it over.
QDialog* languageDialog(AppContext& context);
