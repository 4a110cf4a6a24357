import UIKit

final class TrailDetailViewController: UIViewController {
    @IBOutlet weak var heroImageView: UIImageView!
    @IBOutlet weak var nameLabel: UILabel!
    @IBOutlet weak var favoriteButton: UIButton!
    @IBOutlet weak var offlineBadge: UIView!

    private let downloadButton = UIButton(type: .system)
    private let shareButton = UIButton(type: .system)
    private let elevationChart = UIImageView()

    var trail: Trail?

    override func viewDidLoad() {
        super.viewDidLoad()
        navigationItem.title = trail?.name

        nameLabel.font = UIFont.boldSystemFont(ofSize: 22)

        favoriteButton.setImage(UIImage(systemName: "heart"), for: .normal)
        favoriteButton.setTitle(nil, for: .normal)

        downloadButton.setTitle("Download Map", for: .normal)
        downloadButton.frame = CGRect(x: 0, y: 0, width: 120, height: 32)

        shareButton.setTitle("Share", for: .normal)
        shareButton.accessibilityLabel = "Send to a friend"

        elevationChart.accessibilityLabel = "Elevation profile image"

        offlineBadge.isHidden = true
        offlineBadge.accessibilityElementsHidden = false
    }
}
