import UIKit

class TrailMapViewController: UIViewController {
    private let legendView = UIView()

    override var supportedInterfaceOrientations: UIInterfaceOrientationMask {
        return .landscape
    }

    func toggleLegend() {
        UIView.animate(withDuration: 0.25) {
            self.legendView.alpha = self.legendView.alpha == 0 ? 1 : 0
        }
    }
}
