#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class JpegView;

// The scan image viewer: the scanned paper prescription of the selection
// (TSelectedInfo) when the scanner entered it, in an ordinary framed window
// of its own (not docked, not snapping). The scanner software keeps each
// scan in the scan-image folder of the host INI, in a folder per date, as a
// plain JPEG "<PRESERIAL>.Jpg" or packed in a password-protected archive
// "<PRESERIAL>.Jp_". The packed scan is read straight from its archive into
// memory: nothing is written or removed in the scan folder, which the
// scanner and every workstation share. A double click closes the viewer.
class Tfrm_ImageView : public QWidget
{
    Q_OBJECT

public:
    Tfrm_ImageView();
    ~Tfrm_ImageView() override;

    // The creation steps: the place and size from Setting.ini.
    void FormCreate();

    // The scan files of a prescription: the date folder under the scan-image
    // folder (its text as the settings give it) and the packed and plain
    // image in it. Empty when the date is not eight digits or the serial is
    // not all digits, so that nothing else ever enters a path.
    struct ScanFiles
    {
        QString folder;
        QString packed; // folder + serial + ".Jp_"
        QString plain;  // folder + serial + ".Jpg"
        QString entry;  // the plain image's name inside the archive
        bool isValid() const { return !folder.isEmpty(); }
    };
    static ScanFiles scanFiles(const QString &imageRoot, const QString &date, const QString &serial);

    JpegView *imgView = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The first show: the selection's scan into imgView.
    void loadScan();

    bool m_firstShow = true;
    bool m_centred = false;
};

// The viewer of the program; null until it is first opened.
extern QPointer<Tfrm_ImageView> frm_ImageView;

// Replaces any viewer by a new one for the current selection and shows it.
void FormOpen_ImageView();
