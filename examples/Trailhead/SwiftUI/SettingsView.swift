import SwiftUI

// Accessible SwiftUI code: nothing here is reported.
struct SettingsView: View {
    @Environment(\.accessibilityReduceMotion) private var reduceMotion
    @State private var usesMetricUnits = true
    @State private var showsDetails = false

    var body: some View {
        NavigationStack {
            Form {
                Toggle("Metric units", isOn: $usesMetricUnits)
                Button("Delete Offline Maps") { deleteOfflineMaps() }
                    .accessibilityHint("Frees storage; maps download again when needed")
                Button {
                    toggleDetails()
                } label: {
                    Label("Details", systemImage: "info.circle")
                }
                Text("Version 2.4")
                    .font(.custom("Avenir Next", size: 13, relativeTo: .footnote))
            }
            .navigationTitle("Settings")
        }
    }

    private func toggleDetails() {
        if reduceMotion {
            showsDetails.toggle()
        } else {
            withAnimation { showsDetails.toggle() }
        }
    }

    private func deleteOfflineMaps() {}
}
