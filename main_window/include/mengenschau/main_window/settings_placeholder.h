#pragma once

#include <QWidget>

namespace mengenschau {

// Stands in for the settings dialog until it exists: a modeless window that says so.
class SettingsPlaceholder : public QWidget {
  Q_OBJECT

 public:
  SettingsPlaceholder();
};

}  // namespace mengenschau
