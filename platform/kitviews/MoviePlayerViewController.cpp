/*
 * Shows one movie file full screen over a kits::MoviePlayer, with "完成" in a top bar and
 * play/pause, elapsed and total time, and progress in a bottom bar. The controller owns the
 * player, which reports pictures, state changes and readiness through three callbacks set in
 * viewDidLoad. Each callback redraws the bars from the player's current state through
 * refreshControls. The movie view tells the player its pixel size on every layout, and the
 * constructor sets a first size so preparing can start before the view exists. Appearing starts
 * playback when autoplay is on, while disappearing, closing and destruction pause or stop it.
 */
#include "platform/kitviews/MoviePlayerViewController.h"

#include "platform/ui/AutoresizingMask.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Screen.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace kitviews {

namespace {

constexpr double kTopBarHeight = 64;
constexpr double kControlsHeight = 56;
constexpr gfx::Color kBarColor = gfx::Color::rgb(0, 0, 0, 0.55);
constexpr gfx::Color kText = gfx::Color::rgb(255, 255, 255);
constexpr gfx::Color kMutedText = gfx::Color::rgb(190, 190, 190);

std::shared_ptr<ui::Button> barButton(const std::string& title, const gfx::Rect& frame) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::custom, frame);
    button->setTitle(title);
    button->setTitleColor(kText);
    button->setTitleColor(kMutedText, ui::ControlState::highlighted);
    button->titleLabel()->setFont(gfx::Font::boldSystem(16));
    return button;
}

// The pixels a view of that size fills on the screen.
gfx::Size pixelsOf(gfx::Size points) {
    // Points are multiplied by the screen scale and rounded up, so a fractional edge still gets a
    // whole pixel: 187.5 points at scale 3 is 562.5, giving 563.
    const double scale = ui::Screen::main().scale();
    return {std::ceil(points.width * scale), std::ceil(points.height * scale)};
}

// The view that shows the pictures: the player draws them within its pixels, whatever its size.
class MovieView : public ui::ImageView {
public:
    // Holds the player weakly, so the view never keeps the player alive; the controller owns it.
    MovieView(const gfx::Rect& frame, std::weak_ptr<kits::MoviePlayer> player) : ui::ImageView(frame), player_(std::move(player)) {}

    void layoutSubviews() override {
        ui::ImageView::layoutSubviews();
        // Every layout pass resends the box, including resizes from the flexibleSize mask. Once
        // the player is gone, this does nothing.
        if (auto player = player_.lock()) player->setPictureBox(pixelsOf(bounds().size));
    }

private:
    std::weak_ptr<kits::MoviePlayer> player_;
};

}  // namespace

MoviePlayerViewController::MoviePlayerViewController(std::filesystem::path path, std::shared_ptr<kits::AudioOutput> output)
    : player_(kits::MoviePlayer::create(std::move(path), std::move(output))) {
    // The movie view fills the screen; it is set again from the view itself once it is laid out.
    // Set here already, since the player may be asked to prepare before the view loads.
    player_->setPictureBox(pixelsOf(ui::Screen::main().bounds().size));
}

MoviePlayerViewController::~MoviePlayerViewController() {
    // moviePlayer() shares ownership of the player, so it may outlive this controller. The
    // callbacks are cleared first so the player keeps no closures of a dead controller, and then
    // it is paused.
    player_->onPrepared = nullptr;
    player_->onPicture = nullptr;
    player_->onStateChange = nullptr;
    player_->pause();
}

std::string MoviePlayerViewController::timeText(double seconds) {
    // Non-finite times count as 0 and negative ones are clamped to 0. The 1e-6 lets a value just
    // under a whole second, such as 59.9999999, count as that second. For example 125.4 gives
    // "2:05", and 3600 gives "60:00", since minutes are never wrapped into hours.
    const long whole = std::isfinite(seconds) ? std::max(0L, long(std::floor(seconds + 1e-6))) : 0L;
    return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

void MoviePlayerViewController::loadView() {
    const gfx::Rect screen = ui::Screen::main().bounds();
    const double w = screen.width(), h = screen.height();
    auto root = ui::View::create(screen);
    root->setBackgroundColor(gfx::Color::black());
    // Button actions capture this weak pointer, so the views the controller owns hold no strong
    // reference back to it.
    std::weak_ptr<MoviePlayerViewController> weak = sharedAs<MoviePlayerViewController>();

    movieView_ = std::make_shared<MovieView>(screen, player_);
    movieView_->setContentMode(gfx::ContentMode::aspectFit);
    // flexibleSize keeps the movie view filling the root on resize, which triggers
    // MovieView::layoutSubviews and a new picture box.
    movieView_->setAutoresizingMask(ui::AutoresizingMask::flexibleSize);
    root->addSubview(movieView_);

    auto top = ui::View::create(gfx::Rect{0, 0, w, kTopBarHeight});
    top->setBackgroundColor(kBarColor);
    top->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth);
    doneButton_ = barButton("完成", {4, 20, 64, 44});
    doneButton_->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->close();
    });
    top->addSubview(doneButton_);
    root->addSubview(top);

    controls_ = ui::View::create(gfx::Rect{0, h - kControlsHeight, w, kControlsHeight});
    controls_->setBackgroundColor(kBarColor);
    controls_->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth | ui::AutoresizingMask::flexibleTopMargin);
    playButton_ = barButton("播放", {8, 6, 64, 44});
    playButton_->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->togglePlayback();
    });
    controls_->addSubview(playButton_);
    // The bar runs from x 80 to 120 points short of the right edge and widens with the screen. On
    // a 375-point screen it is 175 wide and ends before the time label at x 263.
    progress_ = std::make_shared<ui::ProgressView>(gfx::Rect{80, kControlsHeight / 2 - 1, w - 200, 2});
    progress_->setProgressViewStyle(ui::ProgressViewStyle::bar);
    progress_->setProgressTintColor(kText);
    progress_->setTrackTintColor(gfx::Color::rgb(110, 110, 110));
    progress_->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth);
    controls_->addSubview(progress_);
    timeLabel_ = ui::View::create<ui::Label>(gfx::Rect{w - 112, 6, 104, 44});
    timeLabel_->setFont(gfx::Font::system(13));
    timeLabel_->setTextColor(kText);
    timeLabel_->setTextAlignment(gfx::TextAlignment::right);
    timeLabel_->setAutoresizingMask(ui::AutoresizingMask::flexibleLeftMargin);
    controls_->addSubview(timeLabel_);
    root->addSubview(controls_);

    messageLabel_ = ui::View::create<ui::Label>(gfx::Rect{20, h / 2 - 40, w - 40, 80});
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setTextAlignment(gfx::TextAlignment::center);
    messageLabel_->setTextColor(kText);
    messageLabel_->setFont(gfx::Font::system(16));
    messageLabel_->setText("无法播放此视频\n文件已损坏，或不是可以播放的视频");
    // Stays hidden until refreshControls sees an error from the player.
    messageLabel_->setHidden(true);
    root->addSubview(messageLabel_);

    setView(root);
}

void MoviePlayerViewController::viewDidLoad() {
    std::weak_ptr<MoviePlayerViewController> weak = sharedAs<MoviePlayerViewController>();
    // The callbacks capture the controller weakly: the controller owns the player and the player
    // holds the callbacks, so strong captures would keep both alive.
    player_->onPicture = [weak](const gfx::PictureRef& picture) {
        if (auto self = weak.lock()) {
            self->movieView_->setPicture(picture);
            self->refreshControls();
        }
    };
    player_->onStateChange = [weak](kits::MoviePlaybackState) {
        if (auto self = weak.lock()) self->refreshControls();
    };
    player_->onPrepared = [weak] {
        if (auto self = weak.lock()) self->refreshControls();
    };
    // Preparing starts only after the callbacks are installed, so onPrepared cannot be missed. A
    // picture that already exists, for example when the player was prepared before presenting, is
    // shown right away.
    player_->prepareToPlay();
    if (auto picture = player_->currentPicture()) movieView_->setPicture(picture);
    refreshControls();
}

void MoviePlayerViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // Starts only from stopped, so a movie the person paused is not resumed when the screen
    // appears again.
    if (shouldAutoplay_ && player_->playbackState() == kits::MoviePlaybackState::stopped) player_->play();
}

void MoviePlayerViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    player_->pause();
}

void MoviePlayerViewController::togglePlayback() {
    if (player_->playbackState() == kits::MoviePlaybackState::playing)
        player_->pause();
    else
        player_->play();
}

void MoviePlayerViewController::close() {
    // Stopped first, so playback does not continue while the screen animates away.
    player_->stop();
    dismissViewController(true);
}

void MoviePlayerViewController::refreshControls() {
    // The callbacks and viewDidLoad call this method; before loadView has built the bars there is
    // nothing to update.
    if (!controls_) return;
    // While the movie is still being prepared, neither its controls nor the failure show.
    const bool playable = player_->isPreparedToPlay();
    // The failure message follows error() alone, whether or not the movie is prepared.
    messageLabel_->setHidden(!player_->error());
    controls_->setHidden(!playable);
    if (!playable) return;
    const bool playing = player_->playbackState() == kits::MoviePlaybackState::playing;
    playButton_->setTitle(playing ? "暂停" : "播放");
    const double duration = player_->duration();
    // The time is capped at the duration when one is known. With duration 90 and time 90.02 the
    // label shows "1:30 / 1:30" and progress is 1; with duration 0 the time is shown as is and
    // progress is 0.
    const double now = std::min(player_->currentPlaybackTime(), duration > 0 ? duration : player_->currentPlaybackTime());
    timeLabel_->setText(timeText(now) + " / " + timeText(duration));
    // The clamp keeps progress within 0 to 1, even for a negative time.
    progress_->setProgress(duration > 0 ? std::clamp(now / duration, 0.0, 1.0) : 0);
}

}  // namespace kitviews
