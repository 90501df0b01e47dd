#pragma once

#include "core/words/Notebook.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class VocabularyServices;

// "生词本": the words the learner added, with their sentences; search, sort, delete and export.
class NotebookWindow : public QWidget {
    Q_OBJECT
public:
    explicit NotebookWindow(VocabularyServices& services, QWidget* parent = nullptr);

    // Shows the window with the notebook as it is now.
    void ShowWindow();
    void refresh();
    void deleteSelected();
    void exportAnki();
    void exportCsv();

    QLineEdit* search = nullptr;
    QComboBox* order = nullptr;
    QTableWidget* table = nullptr;
    QPushButton* remove = nullptr;
    QPushButton* ankiExport = nullptr;
    QPushButton* csvExport = nullptr;

private:
    void exportTo(const QString& title, const QString& filter, const QString& suffix,
                  QByteArray (*format)(const QList<NotebookEntry>&));

    VocabularyServices& services_;
    QList<NotebookEntry> entries_;
};
