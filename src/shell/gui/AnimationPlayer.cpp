/*
 * Wraps a QMovie in a stretched, translucent label: play first stops and discards any running
 * movie, and stop detaches the movie, deletes it and blanks the label.
 */
#include "shell/gui/AnimationPlayer.h"

#include <QMovie>

AnimationPlayer::AnimationPlayer(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("ShockwaveFlash1"));
    setScaledContents(true);
    setAttribute(Qt::WA_TranslucentBackground);
}

void AnimationPlayer::play(const QString &fullPath)
{
    stop();
    m_file = fullPath;
    m_movie = new QMovie(fullPath, QByteArray(), this);
    // An unreadable or unsupported file is dropped at once, so the label shows nothing, while
    // m_file still holds the requested path.
    if (!m_movie->isValid()) {
        delete m_movie;
        m_movie = nullptr;
        return;
    }
    setMovie(m_movie);
    m_movie->start();
}

void AnimationPlayer::stop()
{
    if (m_movie) {
        m_movie->stop();
        setMovie(nullptr);
        delete m_movie;
        m_movie = nullptr;
    }
    clear();
}

bool AnimationPlayer::isPlaying() const
{
    return m_movie && m_movie->state() == QMovie::Running;
}
