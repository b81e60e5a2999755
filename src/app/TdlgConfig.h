#pragma once

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QTabWidget;

namespace qv {

class Settings;

// The page the settings dialog opens on.
enum class TPagConfig { pgcfgMail, pgcfgIndFin };

// The settings dialog: mail server and sender, the dollar rate and the ERP folder.
// Nothing changes unless the user confirms.
class TdlgConfig : public QDialog {
  Q_OBJECT
public:
  TdlgConfig(Settings& settings, QWidget* parent = nullptr);

  // Shows the dialog on the given page; true when confirmed (the settings are then saved).
  static bool Exb(Settings& settings, TPagConfig pagina, QWidget* parent = nullptr);

  static constexpr double kCotMin = 0.1;
  static constexpr double kCotMax = 10.0;

private:
  QWidget* criarPgMail();
  QWidget* criarPgIndFin();
  QWidget* criarPgSAP();
  void CarregarControles();
  void GuardarControles();
  void escolherPastaSAP();

  Settings& m_settings;
  QTabWidget* m_pages = nullptr;
  QLineEdit* m_host = nullptr;
  QLineEdit* m_port = nullptr;
  QLineEdit* m_user = nullptr;
  QLineEdit* m_password = nullptr;
  QCheckBox* m_senhaSemTls = nullptr;
  QLineEdit* m_fromName = nullptr;
  QLineEdit* m_fromAddress = nullptr;
  QDoubleSpinBox* m_cotDolar = nullptr;
  QLineEdit* m_sapDir = nullptr;
  bool m_cotVista = false; // the rate page was shown
  double m_cotLida = 1.0;
};

} // namespace qv
