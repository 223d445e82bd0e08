#pragma once
class QApplication;
class TFrmmain;

// Start-up after the application object exists: Qt's own texts in Chinese, the title, the
// date and time formats, the main window. The caller shows the window and runs the loop.
TFrmmain* StartKelvaro(QApplication& app);

// Loads Qt's Simplified Chinese translations (file dialogs, standard buttons, print preview)
// whatever the user's locale is; false when the translation file is missing.
bool InstallQtChinese(QApplication& app);
