import UIKit

// Accessible UIKit code: nothing here is reported.
final class AboutViewController: UIViewController {
    private let logoView = UIImageView(image: UIImage(named: "logo"))
    private let versionLabel = UILabel()
    private let closeButton = UIButton(type: .close)
    private let feedbackButton = UIButton(type: .system)

    override func viewDidLoad() {
        super.viewDidLoad()
        self.title = "About"

        logoView.isAccessibilityElement = false
        versionLabel.font = UIFont.preferredFont(forTextStyle: .footnote)
        versionLabel.adjustsFontForContentSizeCategory = true

        closeButton.setTitle("", for: .normal)
        closeButton.accessibilityLabel = "Close"
        closeButton.frame = CGRect(x: 0, y: 0, width: 44, height: 44)

        feedbackButton.setTitle("Send Feedback", for: .normal)
        feedbackButton.accessibilityHint = "Opens a new email to the Trailhead team"
    }

    override var supportedInterfaceOrientations: UIInterfaceOrientationMask {
        .allButUpsideDown
    }

    func revealCredits(_ credits: UIView) {
        guard !UIAccessibility.isReduceMotionEnabled else {
            credits.alpha = 1
            return
        }
        UIView.animate(withDuration: 0.3) { credits.alpha = 1 }
    }
}
