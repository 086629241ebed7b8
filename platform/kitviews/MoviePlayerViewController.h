#pragma once
// The movie player screen, presented modally for one movie file: the pictures over the whole screen
// (fitted, on black), "完成" to close it at the top, and at the bottom a play/pause button, the time
// played and a progress bar. It plays by itself once on screen (shouldAutoplay), pauses when it
// leaves the screen, and stops on the last picture at the end, where "播放" starts it again. A file
// that cannot be played shows "无法播放此视频" instead of pictures and offers only "完成". While the
// movie is being prepared (off the main loop) the screen is black with only "完成", and it plays
// by itself as soon as it can.
//
// The playing itself is kits::MoviePlayer (moviePlayer()): pictures on the process clock, sound
// through an AudioOutput (SDL's unless one is given, as tests give a scripted one). The player
// draws each picture on its worker within the movie view's pixels (its size in points times the
// screen's scale), told again whenever the view is laid out at another size.

#include "platform/kits/AudioOutput.h"
#include "platform/kits/media/MoviePlayer.h"
#include "platform/ui/ViewController.h"

#include <filesystem>
#include <memory>

namespace ui {
class Button;
class ImageView;
class Label;
class ProgressView;
class View;
}  // namespace ui

namespace kitviews {

class MoviePlayerViewController : public ui::ViewController {
public:
    explicit MoviePlayerViewController(std::filesystem::path path, std::shared_ptr<kits::AudioOutput> output = nullptr);
    ~MoviePlayerViewController() override;

    const std::shared_ptr<kits::MoviePlayer>& moviePlayer() const { return player_; }
    bool shouldAutoplay() const { return shouldAutoplay_; }
    void setShouldAutoplay(bool autoplay) { shouldAutoplay_ = autoplay; }

    // Plays when paused, stopped or ended; pauses when playing.
    void togglePlayback();
    // Stops the movie and closes the screen.
    void close();

    // Its views, for tests and shots (after the view has loaded).
    std::shared_ptr<ui::ImageView> movieView() const { return movieView_; }
    std::shared_ptr<ui::Button> playButton() const { return playButton_; }
    std::shared_ptr<ui::Button> doneButton() const { return doneButton_; }
    std::shared_ptr<ui::Label> timeLabel() const { return timeLabel_; }
    std::shared_ptr<ui::Label> messageLabel() const { return messageLabel_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // "m:ss" of whole seconds.
    static std::string timeText(double seconds);

private:
    void refreshControls();

    std::shared_ptr<kits::MoviePlayer> player_;
    bool shouldAutoplay_ = true;
    std::shared_ptr<ui::ImageView> movieView_;
    std::shared_ptr<ui::View> controls_;
    std::shared_ptr<ui::Button> playButton_;
    std::shared_ptr<ui::Button> doneButton_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::ProgressView> progress_;
    std::shared_ptr<ui::Label> messageLabel_;
};

}  // namespace kitviews
