#pragma once

#include <QLabel>

class QMovie;

// The activity animation in the result pane: plays one animation file in a loop, stretched
// to the player's size. Visible but empty until the first run.
class AnimationPlayer : public QLabel
{
    Q_OBJECT

public:
    explicit AnimationPlayer(QWidget *parent = nullptr);

    // Loads the animation at this full path and starts it; a file that cannot be read
    // leaves the player empty (a missing animation must never stop a run).
    void play(const QString &fullPath);
    void stop();
    QString currentFile() const { return m_file; }
    bool isPlaying() const;

private:
    QMovie *m_movie = nullptr;
    QString m_file;
};
